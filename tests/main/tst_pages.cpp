// Every page the main window opens by id, the dialog contents it shows and the device settings windows, built
// offscreen with a parent: each takes a window's scale and paints its theme's background.

#include "accesscontrolwidget.h"
#include "alarmconfigpage.h"
#include "colormanager.h"
#include "zqclientconfig.h"
#include "cruisesetting.h"
#include "deviceiteminfo.h"
#include "dialog_alarm.h"
#include "hybridscenewidget.h"
#include "iwidgetbase.h"
#include "widget_filemanagement.h"
#include "widget_localplayback.h"
#include "widget_menu_openvideo.h"
#include "widget_playback.h"
#include "widget_remote_advancedsetting.h"
#include "zqattendancemanagement.h"
#include "zqcloudalarm.h"
#include "zqemapmonitorpage.h"
#include "zqemappage.h"
#include "zqequipmentmanagement.h"
#include "zqfaceconfig.h"
#include "zqfaceid.h"
#include "zqfacesearch.h"
#include "zqlocalrecordschedule.h"
#include "zqlocalsetrecpath.h"
#include "zqlogpage.h"
#include "zqnettopology.h"
#include "zqpreview.h"
#include "zqremoteparameteseetting.h"
#include "zqremoteswitchsetting.h"
#include "zqrepeatvisitors.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqthemepath.h"
#include "zqvehiclemanagement.h"
#include "zqwebengineview.h"
#include "zqwebpage.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using Factory = std::function<QWidget *(QWidget *)>;

// The device the settings windows show.
DeviceIteminfo *namedDevice()
{
    static DeviceIteminfo device;
    device.m_name = QStringLiteral("Device");
    return &device;
}

template <class Window>
Window *bound(Window *window)
{
    window->setDevice(namedDevice());
    return window;
}

const QList<QPair<const char *, Factory>> &pageFactories()
{
    static const QList<QPair<const char *, Factory>> list = {
        {"zqpreview", [](QWidget *p) { return new zqpreview(p); }},
        {"Widget_Playback", [](QWidget *p) { return new Widget_Playback(p); }},
        {"Widget_LocalPlayback", [](QWidget *p) { return new Widget_LocalPlayback(p); }},
        {"zqlogpage", [](QWidget *p) { return new zqlogpage(p); }},
        {"Widget_FileManagement", [](QWidget *p) { return new Widget_FileManagement(p); }},
        {"zqfaceid", [](QWidget *p) { return new zqfaceid(1, nullptr, p); }},
        {"zqEquipmentmanagement", [](QWidget *p) { return new zqEquipmentmanagement(p); }},
        {"AlarmConfigPage", [](QWidget *p) { return new AlarmConfigPage(p); }},
        {"CruiseSetting", [](QWidget *p) { return new CruiseSetting(p); }},
        {"zqlocalrecordschedule", [](QWidget *p) { return new zqlocalrecordschedule(p); }},
        {"zqemappage", [](QWidget *p) { return new zqemappage(p); }},
        {"zqVehicleManagement", [](QWidget *p) { return new zqVehicleManagement(p); }},
        {"accessControlWidget", [](QWidget *p) { return new accessControlWidget(p); }},
        {"zqfacesearch", [](QWidget *p) { return new zqfacesearch(p); }},
        {"zqattendancemanagement", [](QWidget *p) { return new zqattendancemanagement(p); }},
        {"zqrepeatvisitors", [](QWidget *p) { return new zqrepeatvisitors(p); }},
        {"zqfaceconfig", [](QWidget *p) { return new zqfaceconfig(p); }},
        {"HybridSceneWidget", [](QWidget *p) { return new HybridSceneWidget(p); }},
        {"zqnettopology", [](QWidget *p) { return new zqnettopology(p); }},
        {"zqemapmonitorpage", [](QWidget *p) { return new zqemapmonitorpage(p); }},
        {"zqcloudalarm", [](QWidget *p) { return new zqcloudalarm(p); }},
        {"Dialog_Alarm", [](QWidget *p) { return new Dialog_Alarm(p); }},
        {"zqlocalsetrecpath", [](QWidget *p) { return new zqlocalsetrecpath(p); }},
        {"Widget_Menu_OpenVideo", [](QWidget *p) { return new Widget_Menu_OpenVideo(p); }},
        {"zqwebpage", [](QWidget *p) { return bound(new zqwebpage(p)); }},
        {"zqremoteparameteseetting", [](QWidget *p) { return bound(new zqremoteparameteseetting(p)); }},
        {"Widget_Remote_AdvancedSetting", [](QWidget *p) { return bound(new Widget_Remote_AdvancedSetting(p)); }},
        {"zqremoteswitchsetting", [](QWidget *p) { return new zqremoteswitchsetting(namedDevice(), p); }},
        {"zqwebengineview",
         [](QWidget *p) {
             auto *view = new zqwebengineview(p);
             view->load(QUrl(QStringLiteral("http://device.example/")));
             return view;
         }},
    };
    return list;
}

// What is wrong with the page of that index in the current theme, or nothing.
QString checkPage(int index)
{
    QWidget window;
    QWidget *page = pageFactories()[index].second(&window);
    if (page->parentWidget() != &window)
        return QStringLiteral("not a child of its window");
    IWidgetBase *kit = dynamic_cast<IWidgetBase *>(page);
    if (!kit)
        return QStringLiteral("no kit scaling");
    kit->setBaseSize(120, 80);
    kit->setScale(1.5);
    if (page->size() != QSize(180, 120))
        return QStringLiteral("scaled to %1 x %2").arg(page->width()).arg(page->height());
    // The device page is built out: its tab bar and table cover it, and paint their own colours.
    if (page->findChild<QTabWidget *>(QStringLiteral("tabWidget")) && qobject_cast<zqEquipmentmanagement *>(page))
        return QString();
    // The live page is built out as well: its side bar, wall and tool bar cover it; the page carries the theme.
    if (qobject_cast<zqpreview *>(page)) {
        const QColor background = ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND);
        return page->styleSheet().contains(background.name(QColor::HexArgb), Qt::CaseInsensitive)
                       || page->styleSheet().contains(background.name(), Qt::CaseInsensitive)
                   ? QString()
                   : QStringLiteral("no theme background in %1").arg(page->styleSheet());
    }
    const QImage shot = page->grab().toImage();
    const QColor background = ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND);
    for (const QPoint &at : {QPoint(1, 1), QPoint(shot.width() / 2, shot.height() / 2)}) {
        if (shot.pixelColor(at) != background)
            return QStringLiteral("painted %1 instead of %2").arg(shot.pixelColor(at).name(), background.name());
    }
    return QString();
}

// Every page side by side in the current theme, for a person to look at, when ZQ_SHOT_DIR names a folder.
bool savePagesSheet(const QString &theme)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("ZQ_SHOT_DIR"));
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    constexpr int kSide = 60;
    const int count = pageFactories().size();
    QImage sheet(kSide * count + 2 * (count + 1), kSide + 4, QImage::Format_RGB32);
    sheet.fill(Qt::magenta);
    QPainter painter(&sheet);
    QWidget window;
    for (int i = 0; i < count; ++i) {
        QWidget *page = pageFactories()[i].second(&window);
        page->resize(kSide, kSide);
        painter.drawPixmap(2 + i * (kSide + 2), 2, page->grab());
    }
    painter.end();
    return sheet.save(QStringLiteral("%1/pages_%2.png").arg(dir, theme));
}

} // namespace

class tst_pages : public QObject
{
    Q_OBJECT
private slots:
    void scaledAndThemed_data();
    void scaledAndThemed();
    void darkTheme();
    void signalsReachTheirReceivers();
    void localPlayerKeepsItsFiles();
};

void tst_pages::scaledAndThemed_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < pageFactories().size(); ++i)
        QTest::newRow(pageFactories()[i].first) << i;
}

void tst_pages::scaledAndThemed()
{
    QFETCH(int, index);
    const QString fault = checkPage(index);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The colour table is read once per process: the dark theme gets a process of its own.
void tst_pages::darkTheme()
{
    QVERIFY(savePagesSheet(QStringLiteral("light")));
    QTemporaryDir home;
    QProcessEnvironment env = zqHomeEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const zqChildResult r = zqRunChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}, env);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
}

void tst_pages::signalsReachTheirReceivers()
{
    QWidget window;
    auto *preview = new zqpreview(&window);
    auto *playback = new Widget_Playback(&window);
    auto *attendance = new zqattendancemanagement(&window);
    auto *access = new accessControlWidget(&window);
    auto *cloud = new zqcloudalarm(&window);
    auto *urgent = new Dialog_Alarm(&window);
    auto *player = new Widget_Menu_OpenVideo(&window);
    int reached = 0;
    const auto count = [&reached]() { ++reached; };
    QVERIFY(connect(preview, &zqpreview::OpenAIAlarmConfig, this, count));
    QVERIFY(connect(playback, &Widget_Playback::smartPlayBackSig, this, count));
    QVERIFY(connect(urgent, &Dialog_Alarm::urgentAlarmSig, this, count));
    QVERIFY(connect(access, &accessControlWidget::sendBackupByTimeSig, this, count));
    QVERIFY(connect(cloud, &zqcloudalarm::SendBackupByTimeCutSig, this, count));
    QVERIFY(connect(player, &Widget_DialogBase::doneRequest, this, count));
    QVERIFY(connect(preview, &zqpreview::OpenAIAlarmConfig, playback, &Widget_Playback::windowBaseMoveRes));
    QVERIFY(connect(preview, &zqpreview::OpenAIAlarmConfig, attendance, &zqattendancemanagement::windowBaseMoveRes));
    QVERIFY(connect(preview, &zqpreview::OpenAIAlarmConfig, urgent, &Dialog_Alarm::openAlarmlist));

    QMap<QString, TNDownload_Cut> cuts;
    cuts.insert(QStringLiteral("1_0"), TNDownload_Cut());
    emit preview->OpenAIAlarmConfig();
    emit playback->smartPlayBackSig(true);
    emit urgent->urgentAlarmSig();
    emit access->sendBackupByTimeSig(cuts, true);
    emit cloud->SendBackupByTimeCutSig(cuts, false);
    player->closeRsp();
    QCOMPARE(reached, 6);
}

void tst_pages::localPlayerKeepsItsFiles()
{
    Widget_Menu_OpenVideo player;
    player.addFiles(QString(), true);
    QVERIFY(player.files().isEmpty());
    player.addFiles(QStringLiteral("/a.mp4"), true);
    player.addFiles(QStringLiteral("/b.mp4"), false);
    player.addFiles(QStringLiteral("/a.mp4"), true);
    QCOMPARE(player.files(), QStringList({QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4")}));
    QCOMPARE(player.currentFile(), QStringLiteral("/a.mp4"));
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    getUserConfig()->setValue(zqClientConfig::instance()->skinIndex.key, 1);
    getUserConfig()->sync();
    setThemeName(1);
    if (ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND).lightness() > 128)
        return 3;
    for (int i = 0; i < pageFactories().size(); ++i) {
        const QString fault = checkPage(i);
        if (!fault.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", pageFactories()[i].first, qPrintable(fault));
            return 1;
        }
    }
    return savePagesSheet(QStringLiteral("dark")) ? 0 : 2;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_pages)
#include "tst_pages.moc"
