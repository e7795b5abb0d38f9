#include "databasewrap.h"
#include "localrecoperatmodel.h"
#include "mainwindow.h"
#include "model_servicelocator.h"
#include "repairrecfile.h"
#include "zqappclosing.h"
#include "zqclientconfig.h"
#include "zqcloseflash.h"
#include "zqdbtestutil.h"
#include "zqdevthread.h"
#include "zqdiskworkthreadwrap.h"
#include "zqlanguagetable.h"
#include "zqlocaldiskmng.h"
#include "zqlocalrecordoperator.h"
#include "zqrestart.h"
#include "zqsplashscreen.h"
#include "zqtesthome.h"
#include "zqthemepath.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString dataFile(const char *name) { return QDir(getDataDir()).filePath(QLatin1String(name)); }

} // namespace

// The close sequence of the main window, the closing splash's wait for the workers, the database swap, the
// restart plan and the start splash.
class tst_closesequence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void closeRunsOnceAndWaitsForASlowWorker();
    void aWorkerThatNeverStopsHoldsTheCloseNoLonger();
    void splashStaysTheMinimum();
    void swap_data();
    void swap();
    void swapRefusedWhileBaseIsOpen();
    void restartsSwapOnlyWhenAsked();
    void faceCacheGoesAtTheEnd_data();
    void faceCacheGoesAtTheEnd();
    void startSplashShowsTheRepair();
    void recordingsEndWithTheShutdownReason();
    void recordPathOnlyWhenTheFolderExists();
    void workersLiveWithTheWindow();
    void readyOnceTheRepairEnds_data();
    void readyOnceTheRepairEnds();
    void repairProgressOnTheStartSplash();

private:
    QTemporaryDir m_dir;
};

void tst_closesequence::initTestCase()
{
    zqDbTestInit();
    zqCaptureLog();
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(getDataDir()));
}

void tst_closesequence::cleanup()
{
    MainWindow::setRestartRequested(false);
    for (const char *name : {"base.db", "newbase.db", "oldbase.db"}) {
        QFileInfo info(dataFile(name));
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

void tst_closesequence::closeRunsOnceAndWaitsForASlowWorker()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    Model_ServiceLocator locator;
    QVERIFY(locator.checkDbTables());
    locator.initServices();
    zqdevthread *devices = Model_ServiceLocator::getDevThread();
    QVERIFY(devices->isThreadRunning());

    // The record-disk worker is inside a write when the close begins, and stays in it until the test lets go.
    std::atomic<bool> writing{false};
    std::atomic<bool> hold{true};
    zqdiskworkthreadwrap *recordDisk = LocalRecOperatModel::instance()->recordDiskWorker();
    recordDisk->setJob([&writing, &hold] {
        writing = true;
        while (hold)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    recordDisk->startWork(0);
    QTRY_VERIFY(writing.load());

    MainWindow window;
    window.setClosingTimes(300, 20000);
    window.show();
    QSignalSpy recordingStopped(LocalRecOperatModel::instance(), &LocalRecOperatModel::recThreadStop);
    zqTakeCapturedLog();
    QVERIFY(!window.close());  // the first close request starts the sequence instead
    QVERIFY(g_appClosing);
    QCOMPARE(recordingStopped.count(), 1);
    for (const char *name : {"base", "Alarm", "Local"})
        QVERIFY2(!DataBaseWrap::isConnectionRunning(QString::fromLatin1(name)), name);
    QVERIFY(!window.isVisible());
    const QStringList sequence = zqTakeCapturedLog();
    QVERIFY(sequence.filter(QStringLiteral("closeWindowRespone 00")).size() == 1);
    QVERIFY(sequence.filter(QStringLiteral("quitMain 11")).size() == 1);
    zqcloseflash *splash = window.closingSplash();
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(splash->objectName(), QStringLiteral("myframe"));

    QSignalSpy closeMain(splash, &zqcloseflash::closeMain);
    // Polls past the minimum find the worker busy, and the splash waits on.
    int busyPolls = 0;
    QTRY_VERIFY_WITH_TIMEOUT((busyPolls += zqTakeCapturedLog().filter(QStringLiteral("\"bRecordDisk:\" true")).size()) >= 4,
                             10000);
    QCOMPARE(closeMain.count(), 0);
    hold = false;
    QVERIFY(closeMain.wait(20000));
    QVERIFY(!recordDisk->isRunning());
    QVERIFY(!devices->isThreadRunning());
    QVERIFY(splash->busyWorkers().isEmpty());
    // Once the splash has let go, the window closes for good and the sequence does not run again.
    QCOMPARE(window.closingSplash(), splash);
    // The disk manager's and the recorder's workers that the window started are gone too.
    QVERIFY(!zqlocaldiskmng::exists());
    QTRY_VERIFY(!zqlocalrecordoperator::instance()->isThreadRunning());
    g_appClosing = false;
}

void tst_closesequence::aWorkerThatNeverStopsHoldsTheCloseNoLonger()
{
    Model_ServiceLocator locator;
    Model_ServiceLocator::getDevThread()->stopWork();
    QTRY_VERIFY(!Model_ServiceLocator::getDevThread()->isThreadRunning());
    std::atomic<bool> stuck{true};
    std::atomic<bool> entered{false};
    zqdiskworkthreadwrap *recordDisk = LocalRecOperatModel::instance()->recordDiskWorker();
    recordDisk->setJob([&stuck, &entered] {
        entered = true;
        while (stuck)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    recordDisk->startWork(0);
    QTRY_VERIFY(entered.load());
    LocalRecOperatModel::instance()->stopAllRecording(true);

    zqcloseflash splash(nullptr);
    splash.setTimes(200, 1000);
    QSignalSpy closeMain(&splash, &zqcloseflash::closeMain);
    zqTakeCapturedLog();
    splash.startClosing();
    QVERIFY(closeMain.wait(10000));
    QCOMPARE(splash.busyWorkers(), QStringList{QStringLiteral("bRecordDisk:")});
    bool named = false;
    for (const QString &line : zqTakeCapturedLog())
        named = named || (line.contains(QLatin1String("still run")) && line.contains(QLatin1String("bRecordDisk:")));
    QVERIFY(named);
    QVERIFY(recordDisk->isRunning());
    stuck = false;
    QVERIFY(recordDisk->wait(5000));
}

void tst_closesequence::splashStaysTheMinimum()
{
    // The minimum counts from the splash's construction.
    QElapsedTimer timer;
    timer.start();
    zqcloseflash splash(nullptr);
    splash.setProbes({{QStringLiteral("idle:"), [] { return false; }}});
    splash.setTimes(700, 5000);
    QSignalSpy closeMain(&splash, &zqcloseflash::closeMain);
    splash.startClosing();
    QVERIFY(splash.text().startsWith(getLangText(zqcloseflash::kClosingText)));
    const QString dir = qEnvironmentVariable("ZQ_SHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(splash.grab().save(dir + QStringLiteral("/closing_splash.png")));
    QVERIFY(closeMain.wait(5000));
    QVERIFY(timer.elapsed() >= 700);
    QVERIFY(!splash.isVisible());
}

void tst_closesequence::swap_data()
{
    QTest::addColumn<bool>("staged");
    QTest::addColumn<bool>("earlierOld");
    QTest::addColumn<bool>("oldIsAFolder");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QByteArray>("base");
    QTest::newRow("staged") << true << false << false << true << QByteArray("new");
    QTest::newRow("an earlier old one is replaced") << true << true << false << true << QByteArray("new");
    QTest::newRow("nothing staged") << false << true << false << false << QByteArray("current");
    QTest::newRow("a step fails: nothing moves") << true << false << true << false << QByteArray("current");
}

void tst_closesequence::swap()
{
    QFETCH(bool, staged);
    QFETCH(bool, earlierOld);
    QFETCH(bool, oldIsAFolder);
    QFETCH(bool, swapped);
    QFETCH(QByteArray, base);
    writeFile(dataFile("base.db"), "current");
    if (staged)
        writeFile(dataFile("newbase.db"), "new");
    if (earlierOld)
        writeFile(dataFile("oldbase.db"), "earlier");
    if (oldIsAFolder) {
        QVERIFY(QDir().mkpath(dataFile("oldbase.db")));
        writeFile(dataFile("oldbase.db") + QStringLiteral("/keep"), "x");
    }
    MainWindow window;
    QString error;
    QCOMPARE(window.swapDatabases(&error), swapped);
    QCOMPARE(readFile(dataFile("base.db")), base);
    QCOMPARE(error.isEmpty(), !oldIsAFolder);
    if (swapped) {
        QCOMPARE(readFile(dataFile("oldbase.db")), QByteArray("current"));
        QVERIFY(!QFile::exists(dataFile("newbase.db")));
    } else if (!oldIsAFolder) {
        QVERIFY(!QFile::exists(dataFile("oldbase.db")));
    } else {
        QCOMPARE(readFile(dataFile("newbase.db")), QByteArray("new"));
    }
}

void tst_closesequence::swapRefusedWhileBaseIsOpen()
{
    writeFile(dataFile("base.db"), "current");
    writeFile(dataFile("newbase.db"), "new");
    DataBaseWrap::getDataBase(QStringLiteral("base"))->open(m_dir.filePath(QStringLiteral("busy.db")));
    QVERIFY(DataBaseWrap::isConnectionRunning(QStringLiteral("base")));
    MainWindow window;
    QString error;
    QVERIFY(!window.swapDatabases(&error));
    QVERIFY(error.contains(QLatin1String("base")));
    QCOMPARE(readFile(dataFile("base.db")), QByteArray("current"));
    QCOMPARE(readFile(dataFile("newbase.db")), QByteArray("new"));
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("base")));
}

// A configuration change restarts with the staged database in place; a password change restarts without it.
void tst_closesequence::restartsSwapOnlyWhenAsked()
{
    Model_ServiceLocator locator;
    for (const bool passwordChange : {true, false}) {
        writeFile(dataFile("base.db"), "current");
        writeFile(dataFile("newbase.db"), "new");
        MainWindow window;
        window.setClosingTimes(0, 5000);
        if (passwordChange)
            window.rebootDueChangePwd();
        else
            window.rebootVMS();
        QVERIFY(MainWindow::restartRequested());
        QCOMPARE(readFile(dataFile("base.db")), passwordChange ? QByteArray("current") : QByteArray("new"));
        zqRestart plan;
        plan.setProgram(QStringLiteral("/opt/plarix/plarix"), {QStringLiteral("--restart-after"), QStringLiteral("1")});
        window.restartPlan(&plan);
        QVERIFY(plan.restartRequested());
        const QStringList arguments = plan.restartArguments();
        QCOMPARE(arguments, (QStringList{QStringLiteral("--restart-after"),
                                         QString::number(QCoreApplication::applicationPid())}));
        QCOMPARE(zqRestart::previousProcess(arguments), QCoreApplication::applicationPid());
        QSignalSpy closeMain(window.closingSplash(), &zqcloseflash::closeMain);
        QVERIFY(closeMain.wait(10000));
        // The window must not start this test program again when it goes.
        MainWindow::setRestartRequested(false);
        cleanup();
    }
}

void tst_closesequence::faceCacheGoesAtTheEnd_data()
{
    QTest::addColumn<bool>("withPictures");
    QTest::newRow("empty") << false;
    QTest::newRow("with pictures") << true;
}

void tst_closesequence::faceCacheGoesAtTheEnd()
{
    QFETCH(bool, withPictures);
    const QString cache = zqClientConfig::instance()->facePicCacheDir;
    QVERIFY(QDir().mkpath(cache + QStringLiteral("/faces")));
    if (withPictures)
        writeFile(cache + QStringLiteral("/faces/1.jpg"), "jpeg");
    else
        QVERIFY(QDir().rmdir(cache + QStringLiteral("/faces")));
    {
        MainWindow window;
        zqRestart plan;
        window.restartPlan(&plan);
        QVERIFY(!plan.restartRequested());
        // An empty folder is gone at once; one with pictures stays until the process ends.
        QCOMPARE(QFileInfo::exists(cache), withPictures);
    }
    QVERIFY(!QFileInfo::exists(cache));
}

void tst_closesequence::startSplashShowsTheRepair()
{
    for (const bool dovrel : {false, true}) {
        zqClientConfig::instance()->setCompanyName(dovrel ? QString::fromLatin1(zqClientConfig::customerName(CUSTOMER_DOVREL))
                                                          : QStringLiteral("Plarix"),
                                                   QStringLiteral("1.0.0"), true);
        for (const int skin : {0, 1}) {
            setThemeName(skin);
            zqsplashscreen splash;
            splash.setScale(1);
            QCOMPARE(splash.size(), QSize(598, 366));
            QVERIFY(splash.text().startsWith(getLangText(zqsplashscreen::kLoadingText)));
            splash.show();
            QVERIFY(!splash.isProgressShown());
            splash.updateRepairLocalRecFiles(12);
            QCOMPARE(splash.isProgressShown(), !dovrel);
            if (dovrel)
                continue;
            QCOMPARE(splash.progressText(), getLangText(zqsplashscreen::kRepairText).arg(1).arg(12));
            splash.updateCurRepairLocalRecFile(5);
            QCOMPARE(splash.progressText(), getLangText(zqsplashscreen::kRepairText).arg(5).arg(12));
            const QImage shot = splash.grab().toImage();
            QCOMPARE(shot.size(), QSize(598, 366));
            const QString dir = qEnvironmentVariable("ZQ_SHOT_DIR");
            if (!dir.isEmpty())
                QVERIFY(shot.save(QStringLiteral("%1/start_splash_%2.png").arg(dir, skin ? "dark" : "light")));
        }
    }
    setThemeName(0);
    zqClientConfig::instance()->setCompanyName(QStringLiteral("Plarix"), QStringLiteral("1.0.0"), true);
}

void tst_closesequence::recordingsEndWithTheShutdownReason()
{
    LocalRecOperatModel *recordings = LocalRecOperatModel::instance();
    recordings->localRecordStatusChanegeRes(7, 1);
    recordings->localRecordStatusChanegeRes(9, 1);
    recordings->localRecordStatusChanegeRes(7, 1);
    QCOMPARE(recordings->recordingChannels(), (QList<quint64>{7, 9}));
    QSignalSpy changes(recordings, &LocalRecOperatModel::recordStateChanged);
    recordings->endChannelRecordings();
    QCOMPARE(changes.count(), 2);
    for (const QList<QVariant> &change : qAsConst(changes)) {
        QCOMPARE(change.at(1).toInt(), LocalRecOperatModel::kStateStopped);
        QCOMPARE(change.at(2).toInt(), LocalRecOperatModel::kStopReasonShutdown);
    }
    QVERIFY(recordings->recordingChannels().isEmpty());
}

void tst_closesequence::recordPathOnlyWhenTheFolderExists()
{
    const QString folder = m_dir.filePath(QStringLiteral("records"));
    getUserConfig()->setValue(zqClientConfig::instance()->videoPath.key, folder);
    QVERIFY(zqlocaldiskmng::instance()->getCurrentRecordPath().isEmpty());
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(zqlocaldiskmng::instance()->getCurrentRecordPath(), folder);
    zqlocaldiskmng::destroyInstance();
    QVERIFY(!zqlocaldiskmng::exists());
}

// The main window starts the disk manager's and the recorder's workers; a window that goes without the close
// sequence stops them too, so the next one starts afresh.
void tst_closesequence::workersLiveWithTheWindow()
{
    for (int round = 0; round < 2; ++round) {
        {
            MainWindow window;
            QVERIFY(zqlocaldiskmng::exists());
            QTRY_VERIFY(zqlocaldiskmng::instance()->isScanRunning());
            QVERIFY(zqlocalrecordoperator::instance()->isThreadRunning());
        }
        QVERIFY(!zqlocaldiskmng::exists());
        QTRY_VERIFY(!zqlocalrecordoperator::instance()->isThreadRunning());
    }
}

void tst_closesequence::readyOnceTheRepairEnds_data()
{
    QTest::addColumn<bool>("localOpen");
    QTest::newRow("connection open") << true;
    // A repair job on a connection that is not open would never run: start-up must not wait for it.
    QTest::newRow("connection closed") << false;
}

void tst_closesequence::readyOnceTheRepairEnds()
{
    QFETCH(bool, localOpen);
    if (localOpen)
        DataBaseWrap::getDataBase(QStringLiteral("Local"))->open(m_dir.filePath(QStringLiteral("local.db")));
    QCOMPARE(DataBaseWrap::isConnectionRunning(QStringLiteral("Local")), localOpen);
    {
        MainWindow window;
        QVERIFY(!window.isReady());
        QCoreApplication::postEvent(&window, new QEvent(QEvent::Type(Model_ServiceLocator::kStartUpLoadedEvent)));
        QTRY_VERIFY_WITH_TIMEOUT(window.isReady(), 5000);
    }
    if (localOpen)
        QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("Local")));
}

// main shows the start splash before it makes the window; the window's repair reports its progress there.
void tst_closesequence::repairProgressOnTheStartSplash()
{
    zqClientConfig::instance()->customer[CUSTOMER_DOVREL] = false;
    Model_ServiceLocator locator;
    zqsplashscreen *splash = Model_ServiceLocator::getSplashScreen();
    splash->setScale(1);
    splash->show();
    MainWindow window;
    auto *repair = window.findChild<repairRecFile *>();
    QVERIFY(repair);
    emit repair->repairNullFsCount(12);
    QVERIFY(splash->isProgressShown());
    emit repair->repairCurNullFsNumber(5);
    QCOMPARE(splash->progressText(), getLangText(zqsplashscreen::kRepairText).arg(5).arg(12));
    QVERIFY(!window.isReady());
    emit repair->sendRepairFishToUI();
    QVERIFY(window.isReady());
}

ZQ_TEST_MAIN(tst_closesequence)
#include "tst_closesequence.moc"
