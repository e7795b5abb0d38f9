#include "zqclientconfig.h"
#include "zqdateformat.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

class tst_language : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void idsArePositions();
    void stringWithChildrenEndsTable();
    void missingFileGivesEmptyTable();
    void choice_data();
    void choice();
    void customerFiles();
    void dateFormatting();
    void persianOnlyForPersianMask();
    void clampDayShift_data();
    void clampDayShift();
    void idsUsedInCodeExist();

private:
    QString writeXml(const QString &text);
    QTemporaryDir m_dir;
    int m_files = 0;
};

void tst_language::initTestCase()
{
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    QVERIFY(zqClientConfig::instance());
}

QString tst_language::writeXml(const QString &text)
{
    const QString path = m_dir.filePath(QStringLiteral("t%1.xml").arg(++m_files));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

void tst_language::idsArePositions()
{
    zqLanguageTable table;
    QVERIFY(table.loadXml(writeXml(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><string>zero</string><group><string name=\"x\">one &amp; "
        "1</string></group><other>no</other><deep><a><string> two </string></a></deep></root>"))));
    QCOMPARE(table.count(), 3);
    QCOMPARE(table.text(0), QStringLiteral("zero"));
    QCOMPARE(table.text(1), QStringLiteral("one & 1"));
    QCOMPARE(table.text(2), QStringLiteral(" two "));
    QCOMPARE(table.text(3), QString());
    QCOMPARE(table.text(-1), QString());
}

void tst_language::stringWithChildrenEndsTable()
{
    zqLanguageTable table;
    table.loadXml(writeXml(QStringLiteral("<r><string>a</string><string>b<i>c</i></string><string>d</string></r>")));
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.text(0), QStringLiteral("a"));
}

void tst_language::missingFileGivesEmptyTable()
{
    loadLanguageTable(m_dir.filePath(QStringLiteral("none.xml")));
    QVERIFY(languageTable());
    QCOMPARE(languageTable()->count(), 0);
    QCOMPARE(getLangText(5), QString());
}

void tst_language::choice_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("qt");

    QTest::newRow("English") << 1u << "ENU" << "/Language/ENU_Cloud.xml" << "";
    QTest::newRow("zero") << 0u << "ENU" << "/Language/ENU_Cloud.xml" << "";
    QTest::newRow("two bits") << 3u << "ENU" << "/Language/ENU_Cloud.xml" << "";
    QTest::newRow("1024 has no language") << 1024u << "ENU" << "/Language/ENU_Cloud.xml" << "";
    QTest::newRow("Ukrainian") << 16u << "UKA" << "/Language/UKR_Cloud.xml" << "uk";
    QTest::newRow("Italian") << 32u << "ITA" << "/Language/ITA_Cloud.xml" << "it";
    QTest::newRow("Greek") << 64u << "ELL" << "/Language/ELL.xml" << "";
    QTest::newRow("Spanish") << 512u << "ESN" << "/Language/SPA_Cloud.xml" << "es";
    QTest::newRow("Brazilian") << 8192u << "PTG" << "/Language/PTB_Cloud.xml" << "";
    QTest::newRow("Portuguese") << 16384u << "PTG" << "/Language/PTG.xml" << "";
    QTest::newRow("Persian") << 2097152u << "POS" << "/Language/POS.xml" << "";
}

void tst_language::choice()
{
    QFETCH(uint, mask);
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(QString, qt);
    zqClientConfig config;
    config.setCompanyName(QStringLiteral("Vendrik"), QString(), false);
    const zqLanguageChoice choice = chooseLanguage(mask, config);
    QCOMPARE(choice.code, code);
    QCOMPARE(choice.file, file);
    QCOMPARE(choice.qtLocale, qt);
}

void tst_language::customerFiles()
{
    zqClientConfig config;
    config.setCompanyName(QString::fromLatin1(zqClientConfig::customerName(CUSTOMER_FENNOX)), QString(), false);
    QCOMPARE(chooseLanguage(8, config).file, QStringLiteral("/Language/DEU_FENNOX.xml"));
    QCOMPARE(chooseLanguage(1, config).file, QStringLiteral("/Language/ENU_Cloud.xml"));
    zqClientConfig norvel;
    norvel.setCompanyName(QString::fromLatin1(zqClientConfig::customerName(CUSTOMER_NORVEL)), QString(), false);
    QCOMPARE(chooseLanguage(128, norvel).file, QStringLiteral("/Language/PLK_Cloud_Norvel.xml"));
}

void tst_language::dateFormatting()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(formatDate(QDate(2026, 12, 15), QStringLiteral("MMM d yyyy")), QStringLiteral("Dec 15 2026"));
    QCOMPARE(formatDateTime(QDateTime(QDate(2026, 12, 15), QTime(17, 5, 9)), QStringLiteral("ddd yyyy-MM-dd hh:mm:ss")),
             QStringLiteral("Tue 2026-12-15 17:05:09"));
    QVERIFY(!formatTime(QTime(17, 5), QString()).isEmpty());
    QLocale::setDefault(QLocale::c());
}

void tst_language::persianOnlyForPersianMask()
{
    const zqSettingItem &current = zqClientConfig::instance()->languageCurrent;
    getMainSettings()->setValue(current.key, 1);
    QCOMPARE(formatDateLocale(QDate(2026, 12, 15), QStringLiteral("yyyy-MM-dd")), QStringLiteral("2026-12-15"));
    getMainSettings()->setValue(current.key, kLanguagePersian);
    QCOMPARE(formatDateLocale(QDate(2026, 12, 15), QStringLiteral("yyyy-MM-dd")), QStringLiteral("1405-09-24"));
    QCOMPARE(formatDateTimeLocale(QDateTime(QDate(2026, 3, 21), QTime(8, 0)), QStringLiteral("yyyy-MM-dd hh:mm")),
             QStringLiteral("1405-01-01 08:00"));
    QCOMPARE(toPersianDateIfNeeded(QStringLiteral("not a date"), QStringLiteral("yyyy-MM-dd")),
             QStringLiteral("not a date"));
    getMainSettings()->setValue(current.key, 1);
}

void tst_language::clampDayShift_data()
{
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QDateTime>("expected");
    const QDate day(2026, 12, 15);
    QTest::newRow("crosses midnight") << QDateTime(day, QTime(0, 0, 10)) << 20 << QDateTime(day, QTime(0, 0));
    QTest::newRow("same day") << QDateTime(day, QTime(0, 0, 10)) << 5 << QDateTime(day, QTime(0, 0, 5));
    QTest::newRow("invalid") << QDateTime() << 5 << QDateTime();
}

void tst_language::clampDayShift()
{
    QFETCH(QDateTime, t);
    QFETCH(int, seconds);
    QFETCH(QDateTime, expected);
    QCOMPARE(::clampDayShift(t, seconds), expected);
}

// Every text id the code asks for has an English text.
void tst_language::idsUsedInCodeExist()
{
    zqLanguageTable english;
    QVERIFY(english.loadXml(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml")));
    const QRegularExpression call(QStringLiteral("getLangText\\(([^()]*(?:\\([^()]*\\))?[^()]*)\\)"));
    const QRegularExpression number(QStringLiteral("\\b(\\d+)\\b"));
    QStringList missing;
    int calls = 0;
    QDirIterator it(QString::fromLatin1(ZQ_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/build/")) || path.contains(QLatin1String("/tests/")))
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        auto calls_ = call.globalMatch(source);
        while (calls_.hasNext()) {
            const QString argument = calls_.next().captured(1);
            auto numbers = number.globalMatch(argument);
            while (numbers.hasNext()) {
                const int id = numbers.next().captured(1).toInt();
                ++calls;
                if (english.text(id).isEmpty())
                    missing << QStringLiteral("%1 (%2)").arg(id).arg(QFileInfo(path).fileName());
            }
        }
    }
    QVERIFY(calls > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

ZQ_TEST_MAIN(tst_language)
#include "tst_language.moc"
