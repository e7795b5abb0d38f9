// The alarm handler first: the device record shares a declaration of the call surface.
#include "zqalarmhandling.h"
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "devmsgdistributor.h"
#include "mainwindow.h"
#include "model_servicelocator.h"
#include "zqaccounttablemodel.h"
#include "zqcredentials.h"
#include "zqcuruserright.h"
#include "zqdevthread.h"
#include "zqdevwrap.h"
#include "zqequipmentmodel.h"
#include "zqdbtestutil.h"
#include "zqrightsmodel.h"
#include "zqtesthome.h"
#include "zqhttpobj.h"
#include "zquser.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <QTemporaryDir>

// The locator's database set-up: the schema checks and the shared account and rights objects.
class tst_locator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void networkManagerIsShared();
    void schemaChecksUpgradeAnOlderFile();
    void localChecksMakeMissingTables();
    void failedUpgradeIsReportedAndRolledBack();
    void servicesAndCurrentUser();
    void parameterBridgeReachesDeviceModel();
    void distributorStopsFirstOnClose();
    void alarmHandlerFeedsDistributor();

private:
    QTemporaryDir m_dir;
};

void tst_locator::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_locator::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_locator::networkManagerIsShared()
{
    {
        Model_ServiceLocator locator;
        QNetworkAccessManager *manager = Model_ServiceLocator::getNetworkAccessManager();
        QVERIFY(manager);
        QCOMPARE(Model_ServiceLocator::getNetworkAccessManager(), manager);
        QCOMPARE(manager->redirectPolicy(), QNetworkRequest::NoLessSafeRedirectPolicy);
        QVERIFY(!manager->parent());
        QVERIFY(zqhttpobj::getInstance().toStrongRef());  // the engine takes the locator's manager
    }
    QVERIFY(!Model_ServiceLocator::getNetworkAccessManager());
    QTRY_VERIFY(zqhttpobj::getInstance().isNull());  // and ends with it
}

void tst_locator::schemaChecksUpgradeAnOlderFile()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TABLE TUser")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, Password TEXT, "
                                                          "Type INTEGER, LoginTimes INTEGER, LastLoginTime TEXT, AutoLogin BOOL, "
                                                          "RememberPwd BOOL, PwdLength INTEGER, LastLoginPwd TEXT)")));
    Model_ServiceLocator locator;
    QStringList failed;
    QVERIFY(locator.checkDbTables(&failed));
    QVERIFY(failed.isEmpty());
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroup WHERE GroupType = 11")),
             QVariantList{2});
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("SELECT RightID, ChangePwd FROM TUser")));

    // Tables that joined the template later are made whole.
    for (const char *table : {"TViewChannel", "TView", "TCruisePlan", "TDevForCMSLogin", "TAttendanceScene"})
        QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
    QVERIFY(locator.checkDbTables());
    for (const char *sql : {"SELECT ViewID, ChID FROM TViewChannel", "SELECT CruisePlanID FROM TView", "SELECT bDefault FROM TCruisePlan",
                            "SELECT LoginPortType FROM TDevForCMSLogin", "SELECT IndexTime FROM TAttendanceScene"})
        QVERIFY2(zqExec(QStringLiteral("base"), QString::fromLatin1(sql)), sql);
}

void tst_locator::localChecksMakeMissingTables()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    // "Local.db" as the earlier, empty template made it.
    for (const char *table : {"TAlarmAndManualSchedule", "TLocalAlarmRecordFileInfo", "TLocalManualRecordFileInfo"})
        QVERIFY(zqExec(QStringLiteral("Local"), QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
    Model_ServiceLocator locator;
    QVERIFY(locator.checkDbTables());
    locator.checkLocalDbTables();
    QVERIFY(zqExec(QStringLiteral("Local"), QStringLiteral("SELECT ChannelID, IsChecked FROM TAlarmAndManualSchedule")));
    QVERIFY(zqExec(QStringLiteral("Local"), QStringLiteral("SELECT SaveStartTime, SaveTime, Lock FROM TLocalAlarmRecordFileInfo")));
    QVERIFY(zqExec(QStringLiteral("Local"), QStringLiteral("SELECT SaveStartTime, SaveTime FROM TLocalManualRecordFileInfo")));
}

void tst_locator::failedUpgradeIsReportedAndRolledBack()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    // A file whose TUser is older and whose TGroupChannel cannot be altered.
    for (const char *sql : {"DROP TABLE TUser",
                            "CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, Password TEXT, Type INTEGER, LoginTimes INTEGER, "
                            "LastLoginTime TEXT, AutoLogin BOOL, RememberPwd BOOL, PwdLength INTEGER, LastLoginPwd TEXT)",
                            "DROP TABLE TGroupChannel", "CREATE VIEW TGroupChannel AS SELECT 1 AS ID"})
        QVERIFY2(zqExec(QStringLiteral("base"), QString::fromLatin1(sql)), sql);
    Model_ServiceLocator locator;
    QStringList failed;
    QVERIFY(!locator.checkDbTables(&failed));
    QCOMPARE(failed, QStringList{QStringLiteral("base")});
    QVERIFY(!zqExec(QStringLiteral("base"), QStringLiteral("SELECT RightID FROM TUser")));
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroup WHERE GroupType = 11")),
             QVariantList{0});
}

void tst_locator::servicesAndCurrentUser()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    Model_ServiceLocator locator;
    QVERIFY(locator.checkDbTables());
    locator.initBaseServices();
    locator.refreshRights();
    QVERIFY(!Model_ServiceLocator::getCurUser());
    QVERIFY(!Model_ServiceLocator::getCurUserRight());
    QCOMPARE(Model_ServiceLocator::getRightsModel()->rowCount(), 1);
    zquser admin;
    admin.name = QStringLiteral("admin");
    admin.type = 0;
    admin.password = zqCredentials::hashSecret(QStringLiteral("adminpass"));
    QVERIFY(Model_ServiceLocator::getAccountTableModel()->addUser(admin));
    const std::unique_ptr<zquser> added = Model_ServiceLocator::getAccountTableModel()->getSuperUser();
    Model_ServiceLocator::setCurUser(added.get());
    QCOMPARE(Model_ServiceLocator::getCurUser()->name, QStringLiteral("admin"));
    QVERIFY(Model_ServiceLocator::getCurUserRight()->hasAllRights());
}

void tst_locator::parameterBridgeReachesDeviceModel()
{
    Model_ServiceLocator locator;
    locator.initServices();
    QVERIFY(Model_ServiceLocator::getEquipmentModel());
    QSignalSpy finished(Model_ServiceLocator::getEquipmentModel(), &zqEquipmentModel::CompleteQueryDevInfo);
    emit zqdevwrap::instance()->requestFinished();
    QCOMPARE(finished.count(), 1);
    zqdevthread *thread = Model_ServiceLocator::getDevThread();
    QVERIFY(thread && thread->isThreadRunning());
    QCOMPARE(Model_ServiceLocator::getDevThread(), thread);
}

void tst_locator::distributorStopsFirstOnClose()
{
    {
        Model_ServiceLocator locator;
        QVERIFY(!Model_ServiceLocator::getDevMsgDistributor());
        locator.initServices();
        DevMsgDistributor *distributor = Model_ServiceLocator::getDevMsgDistributor();
        QVERIFY(distributor);
        locator.initServices();
        QCOMPARE(Model_ServiceLocator::getDevMsgDistributor(), distributor);
        MainWindow window;
        window.closeWindowRespone();
        DeviceIteminfo device;
        distributor->addAlarm(&device, DevMsgDistributor::kTypeConnectionLost, 0, 1, QDateTime::currentDateTime());
        distributor->processAlarmCache();
        QCOMPARE(distributor->cachedCount(), 1);
    }
    QVERIFY(!Model_ServiceLocator::getDevMsgDistributor());
}

void tst_locator::alarmHandlerFeedsDistributor()
{
    {
        Model_ServiceLocator locator;
        locator.initServices();
        zqalarmhandling *handler = zqalarmhandling::getInstance();
        QVERIFY(handler);
        QCOMPARE(devBase::alarmSink(), static_cast<devAlarmSink *>(handler));
        // The device model's id map names the device the parsed alarm goes to.
        struct alarmedDevice : DeviceIteminfo
        {
            QList<int> *kinds;
            void handleAlarmMessage(int kind, const QJsonObject &) override { kinds->append(kind); }
        };
        QList<int> kinds;
        auto *device = new alarmedDevice;
        device->id = 99;
        device->kinds = &kinds;
        QVERIFY(Model_ServiceLocator::getEquipmentModel()->addDevice(device));
        handler->pushAlarmData(98, devAlarmSink::kDeviceJsonMessage, "{}");
        handler->pushAlarmData(99, devAlarmSink::kChannelAlarmJson, "{}");
        QVERIFY(QTest::qWaitFor([&] { return !kinds.isEmpty(); }, 10000));
        QCOMPARE(kinds, QList<int>{devAlarmSink::kChannelAlarmJson});
    }
    QVERIFY(!zqalarmhandling::getInstance());
    QVERIFY(!devBase::alarmSink());
}

ZQ_TEST_MAIN(tst_locator)
#include "tst_locator.moc"
