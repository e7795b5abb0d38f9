// Theme colour files and table, theme picture paths, pictures the code asks for, fonts and texts.
#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqthemepath.h"

#include <QDirIterator>
#include <QMetaEnum>
#include <QMovie>
#include <QRegularExpression>
#include <QSvgRenderer>

class tst_kittheme : public QObject
{
    Q_OBJECT
private slots:
    void colourFilesListEveryIdInOrder();
    void lightTable_data();
    void lightTable();
    void darkThemeInAnotherProcess();
    void themePaths();
    void skinFolderReplacesPicture();
    void picturesUsedByTheCodeExist();
    void fonts();
    void textOutsideTheTableIsEmpty();
};

namespace {
QJsonObject readColourFile(const QString &theme)
{
    ColorManager::getColor(0); // registers the kit's resources
    QFile file(QStringLiteral(":/qss/res/%1/ColorInCode.json").arg(theme));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList namesInFileOrder(const QJsonObject &doc)
{
    QStringList names;
    // Qt sorts object keys; the file's own module order is checked on the raw text.
    const QJsonObject modules = doc.value(QStringLiteral("Color")).toObject();
    for (const QString &module : modules.keys())
        for (const QJsonValue &entry : modules.value(module).toArray())
            names << entry.toObject().value(QStringLiteral("name")).toString();
    return names;
}
} // namespace

void tst_kittheme::colourFilesListEveryIdInOrder()
{
    const QMetaEnum ids = QMetaEnum::fromType<ColorManager::COLOR_NAME>();
    QCOMPARE(ids.keyCount(), 174);
    QCOMPARE(ids.value(0), 0);
    QCOMPARE(ids.keyToValue("CN_THEME"), 6);
    QCOMPARE(ids.keyToValue("CN_HOLIDAY_CALENDAR_WEEK_LAB_TEXT"), 173);
    for (const QString &theme : {QStringLiteral("theme_light"), QStringLiteral("theme_dark")}) {
        QFile file(QStringLiteral(":/qss/res/%1/ColorInCode.json").arg(theme));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Names appear in the file in enum order, each once.
        int position = 0;
        for (int i = 0; i < ids.keyCount(); ++i) {
            const QString quoted = QStringLiteral("\"%1\"").arg(QLatin1String(ids.key(i)));
            const int at = text.indexOf(quoted, position);
            QVERIFY2(at > 0, ids.key(i));
            QCOMPARE(text.indexOf(quoted, at + 1), -1);
            position = at;
        }
        QCOMPARE(namesInFileOrder(readColourFile(theme)).size(), 174);
        QVERIFY(text.indexOf(QLatin1String("\"Global\"")) < text.indexOf(QLatin1String("\"Base Widget\"")));
        QVERIFY(text.indexOf(QLatin1String("\"System config\"")) < text.indexOf(QLatin1String("\"Vehicle Management\"")));
    }
}

void tst_kittheme::lightTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("text") << int(ColorManager::CN_GLOBAL_TEXT) << "#ff000000";
    QTest::newRow("theme") << int(ColorManager::CN_THEME) << "#ff438dec";
    QTest::newRow("container") << int(ColorManager::CN_CONTAINER_BACKGROUND) << "#ffffffff";
    QTest::newRow("separator keeps alpha") << int(ColorManager::CN_MENU_ACTION_SEPARATOR) << "#19333333";
    QTest::newRow("tool button transparent") << int(ColorManager::CN_TOOLBTN_BACKGROUND_NORMAL) << "#00000000";
    QTest::newRow("tool button hover") << int(ColorManager::CN_TOOLBTN_BACKGROUND_HOVER) << "#00000000";
    QTest::newRow("tool button disabled") << int(ColorManager::CN_TOOLBTN_BACKGROUND_DISABLE) << "#00000000";
    QTest::newRow("schedule cover") << int(ColorManager::CN_ALARM_SCHEDULE_COVER_BG) << "#8087beee";
    QTest::newRow("tab bottom") << int(ColorManager::CN_TABBAR_TEXT_BORDER_BOTTOM) << "#ffe3e6eb";
}

void tst_kittheme::lightTable()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(ColorManager::getColorName(id), name);
    QVERIFY(!ColorManager::getColor(-5).isValid());
    QVERIFY(!ColorManager::getColor(174).isValid());
    for (int i = 0; i < ColorManager::kColorCount; ++i)
        QVERIFY(ColorManager::getColor(i).isValid());
}

void tst_kittheme::darkThemeInAnotherProcess()
{
    QTemporaryDir home;
    QProcessEnvironment env = zqHomeEnvironment(home.path());
    const zqChildResult r = zqRunChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}, env);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    QVERIFY2(r.output.contains("theme_dark #ffd8d8d8 #ff438dec #19a8a8a8 #7f438dec #803b669d :/png/res/theme_dark/png/a.png"),
             r.output.constData());
}

void tst_kittheme::themePaths()
{
    setThemeName(0);
    QCOMPARE(getPngPath(QStringLiteral("home/Header/close")), QStringLiteral(":/png/res/theme_light/png/home/Header/close.png"));
    QCOMPARE(getPngPath(QStringLiteral("home/Header/close"), false), QStringLiteral(":/png/res/theme_light/png/home/Header/close"));
    QCOMPARE(getPngPath(QStringLiteral("x"), true, QStringLiteral("svg")), QStringLiteral(":/png/res/theme_light/png/x.png"));
    QCOMPARE(getSvgPath(QStringLiteral("x")), QStringLiteral(":/png/res/theme_light/png/x.svg"));
    QCOMPARE(getGifPath(QStringLiteral("x")), QStringLiteral(":/png/res/theme_light/png/x.gif"));
    QCOMPARE(getBmpPath(QStringLiteral("x")), QStringLiteral(":/png/res/theme_light/png/x.bmp"));
    for (int skin : {1, 0, 2, -1}) {
        setThemeName(skin);
        QCOMPARE(getThemeName(), skin == 1 ? QStringLiteral("theme_dark") : QStringLiteral("theme_light"));
    }
}

void tst_kittheme::skinFolderReplacesPicture()
{
    setThemeName(0);
    const QString name = QStringLiteral("tst_kittheme_%1.png").arg(QCoreApplication::applicationPid());
    QCOMPARE(getSkinImagePath(name), QStringLiteral(":/png/res/theme_light/png/") + name);
    const QString skin = QCoreApplication::applicationDirPath() + QStringLiteral("/skin");
    QDir().mkpath(skin);
    QFile file(skin + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(getSkinImagePath(name), file.fileName());
    file.remove();
}

// Every theme picture name in the client's sources resolves to a real picture in both themes.
void tst_kittheme::picturesUsedByTheCodeExist()
{
    const QRegularExpression literal(QStringLiteral("QStringLiteral\\(\"((?:common|home|playback|login|preview|model|"
                                                    "Alarm|Equipmentmanagement|faceID)/[A-Za-z0-9_/\\-]+)\"\\)"));
    QSet<QString> names;
    const QString root = QString::fromLatin1(ZQ_SOURCE_DIR);
    const QRegularExpression outside(QStringLiteral("^(build|tests|tools|bench|platform|\\.git)/"));
    QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (outside.match(QDir(root).relativeFilePath(path)).hasMatch())
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto matches = literal.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            names << matches.next().captured(1);
    }
    QVERIFY2(names.size() >= 25, qPrintable(QString::number(names.size())));
    QStringList missing;
    for (int skin : {0, 1}) {
        setThemeName(skin);
        for (const QString &name : qAsConst(names)) {
            if (QFile::exists(getGifPath(name))) {
                QMovie movie(getGifPath(name));
                if (!movie.isValid() || movie.frameCount() < 2)
                    missing << getGifPath(name);
                continue;
            }
            QImage png(getPngPath(name));
            QSvgRenderer svg(getSvgPath(name));
            if (png.isNull() || !svg.isValid() || png.size() != svg.defaultSize())
                missing << getThemeName() + QLatin1Char('/') + name;
        }
    }
    setThemeName(0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void tst_kittheme::fonts()
{
    IFontConfig *fonts = IFontConfig::getInstance();
    QVERIFY(!fonts->getFontFamily(QFont::Normal).isEmpty());
    QVERIFY(!fonts->getFontFamily(QFont::Bold).isEmpty());
    QVERIFY(!fonts->getFontFamily(QFont::Medium).isEmpty());
    QCOMPARE(fonts->getFontFamily(63), fonts->getFontFamily(QFont::Normal));
    QCOMPARE(fonts->getDefaultFont().pixelSize(), 14);
    QCOMPARE(fonts->getDefaultFont().family(), fonts->getFontFamily(QFont::Normal));
    QCOMPARE(fonts->getDefaultFont().hintingPreference(), QFont::PreferNoHinting);
    // The fonts come from the system at run time, not from the program's resources.
    QVERIFY(QDir(QStringLiteral(":/qss/res/font")).entryList({QStringLiteral("*.tt*"), QStringLiteral("*.otf")}).isEmpty());
}

void tst_kittheme::textOutsideTheTableIsEmpty()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    QCOMPARE(getLangText(312), QStringLiteral("Yes"));
    QCOMPARE(getLangText(-1), QString());
    QCOMPARE(getLangText(1 << 30), QString());
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    getUserConfig()->setValue(zqClientConfig::instance()->skinIndex.key, 1);
    getUserConfig()->sync();
    setThemeName(readUserConfigInt(zqClientConfig::instance()->skinIndex));
    std::printf("%s %s %s %s %s %s %s\n", qPrintable(getThemeName()),
                qPrintable(ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT)),
                qPrintable(ColorManager::getColorName(ColorManager::CN_THEME)),
                qPrintable(ColorManager::getColorName(ColorManager::CN_MENU_ACTION_SEPARATOR)),
                qPrintable(ColorManager::getColorName(ColorManager::CN_SWITCHBTN_ON_DISABLE)),
                qPrintable(ColorManager::getColorName(ColorManager::CN_ALARM_SCHEDULE_COVER_BG)),
                qPrintable(getPngPath(QStringLiteral("a"))));
    return 0;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_kittheme)
#include "tst_kittheme.moc"
