#include "windowstatusrecord.h"
#include "zqclientconfig.h"
#include "zqloginmode.h"
#include "zqtesthome.h"

#include <QSettings>

// The window layout kept in the status file of each login mode.
class tst_windowstatus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nothingStored();
    void layoutSurvivesARestart_data();
    void layoutSurvivesARestart();
    void eachSaveReplacesTheFile();
    void mistypedValuesReadAsZero();
    void oversizedArraysAreCut();
};

namespace {

constexpr int kLocalMode = 0;

// Two windows; the second holds two live-view pages with video walls, streams and e-map entries.
QList<WindowStatusRecord> sampleLayout(const QString &tag)
{
    WindowStatusRecord main;
    main.geometry = QRect(10, 20, 1280, 720);
    main.isCurWindow = true;
    main.isMainWindow = true;
    main.maxTabIndex = 3;
    ViewStatusRecord home;
    home.mainViewName = tag + QStringLiteral(" home");
    main.views << home;

    WindowStatusRecord detached;
    detached.geometry = QRect(1300, 40, 800, 600);
    detached.isFullScreen = true;
    detached.maxTabIndex = 1;
    for (int page = 0; page < 2; ++page) {
        ViewStatusRecord view;
        view.viewType = 1;
        view.isCurView = page == 1;
        view.order = page + 2;
        view.mainViewName = tag + QStringLiteral(" wall %1").arg(page);
        view.nameChanged = page == 0;
        view.emapIndexes = {page, page + 7};
        LiveViewStatusRecord wall;
        wall.screenIndex = 4;
        wall.screenBeginIndex = 8 * page;
        wall.isScreenEnlarge = -1;
        wall.autoSwitchInterval = 30;
        wall.autoSwitchIsOn = 1;
        wall.hideAlarmImage = true;
        for (int video = 0; video < 3; ++video) {
            StreamStatusRecord stream;
            stream.groupChannelId = 0x100000000LL + video; // beyond 32 bits
            stream.videoIndex = video;
            stream.isCurSelected = video == 0;
            stream.isSoundOn = video == 2;
            wall.streams << stream;
        }
        view.liveViews << wall;
        detached.views << view;
    }
    return {main, detached};
}

QString fileOf(int mode) { return windowStatusFile(mode)->fileName(); }

} // namespace

void tst_windowstatus::initTestCase()
{
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    QVERIFY(zqClientConfig::instance());
    QVERIFY(fileOf(kLocalMode) != fileOf(kCloudLoginMode));
}

void tst_windowstatus::nothingStored()
{
    QVERIFY(restoreWindowStatusRecords(kLocalMode).isEmpty());
    QVERIFY(restoreWindowStatusRecords(kCloudLoginMode).isEmpty());
}

void tst_windowstatus::layoutSurvivesARestart_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("local account") << kLocalMode << QStringLiteral("UserStatusConfig.ini");
    QTest::newRow("cloud account") << kCloudLoginMode << QStringLiteral("CloudStatusConfig.ini");
}

void tst_windowstatus::layoutSurvivesARestart()
{
    QFETCH(int, mode);
    QFETCH(QString, fileName);
    QVERIFY(fileOf(mode).endsWith(fileName));
    // Both modes keep their own layout side by side.
    const QList<WindowStatusRecord> local = sampleLayout(QStringLiteral("local"));
    const QList<WindowStatusRecord> cloud = sampleLayout(QStringLiteral("cloud")).mid(1);
    QVERIFY(saveWindowStatusRecords(local, kLocalMode));
    QVERIFY(saveWindowStatusRecords(cloud, kCloudLoginMode));
    const QList<WindowStatusRecord> &saved = mode == kCloudLoginMode ? cloud : local;

    // A new run reads the file from disk.
    QSettings file(fileOf(mode), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("window_status/size")).toInt(), saved.size());
    const QString last = QStringLiteral("window_status/%1/").arg(saved.size());
    QCOMPARE(file.value(last + QStringLiteral("view_status/size")).toInt(), 2);
    QCOMPARE(file.value(last + QStringLiteral("view_status/2/mainview_status/1/stream_status/size")).toInt(), 3);
    QCOMPARE(readWindowStatus(file), saved);
    QCOMPARE(restoreWindowStatusRecords(mode), saved);
}

void tst_windowstatus::eachSaveReplacesTheFile()
{
    QVERIFY(saveWindowStatusRecords(sampleLayout(QStringLiteral("first")), kLocalMode));
    const QList<WindowStatusRecord> second = sampleLayout(QStringLiteral("second")).mid(0, 1);
    QVERIFY(saveWindowStatusRecords(second, kLocalMode));
    QSettings file(fileOf(kLocalMode), QSettings::IniFormat);
    QVERIFY(!file.contains(QStringLiteral("window_status/2/maxTabIndex")));
    QCOMPARE(restoreWindowStatusRecords(kLocalMode), second);
    QVERIFY(saveWindowStatusRecords({}, kLocalMode));
    QVERIFY(restoreWindowStatusRecords(kLocalMode).isEmpty());
}

void tst_windowstatus::mistypedValuesReadAsZero()
{
    QSettings *file = windowStatusFile(kLocalMode);
    file->clear();
    file->setValue(QStringLiteral("window_status/size"), 1);
    file->setValue(QStringLiteral("window_status/1/windowGeometry"), QStringLiteral("wide"));
    file->setValue(QStringLiteral("window_status/1/isMainWindow"), QStringLiteral("maybe"));
    file->setValue(QStringLiteral("window_status/1/view_status/size"), 1);
    file->setValue(QStringLiteral("window_status/1/view_status/1/order"), QStringLiteral("third"));
    file->setValue(QStringLiteral("window_status/1/view_status/1/viewType"), 1);
    file->sync();
    const QList<WindowStatusRecord> read = restoreWindowStatusRecords(kLocalMode);
    QCOMPARE(read.size(), 1);
    QVERIFY(read.first().geometry.isNull());
    QVERIFY(!read.first().isMainWindow);
    QCOMPARE(read.first().maxTabIndex, 0);
    QCOMPARE(read.first().views.size(), 1);
    QCOMPARE(read.first().views.first().order, 0);
    QCOMPARE(read.first().views.first().viewType, 1);
    QVERIFY(read.first().views.first().mainViewName.isEmpty());
}

void tst_windowstatus::oversizedArraysAreCut()
{
    QSettings *file = windowStatusFile(kCloudLoginMode);
    file->clear();
    file->setValue(QStringLiteral("window_status/size"), 2000000000);
    file->setValue(QStringLiteral("window_status/1/view_status/size"), 2000000000);
    file->setValue(QStringLiteral("window_status/2/view_status/size"), -5);
    file->sync();
    const QList<WindowStatusRecord> read = restoreWindowStatusRecords(kCloudLoginMode);
    QCOMPARE(read.size(), kMaxStatusWindows);
    QCOMPARE(read.first().views.size(), kMaxStatusViews);
    QVERIFY(read.at(1).views.isEmpty());
}

ZQ_TEST_MAIN(tst_windowstatus)
#include "tst_windowstatus.moc"
