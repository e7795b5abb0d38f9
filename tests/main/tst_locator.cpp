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
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqeventhandlingmodel.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqequipmenttable.h"
#include "zqtreemodel.h"
#include "zqemapsmodel.h"
#include "localrecordschedulemodelmng.h"
#include "zqlocalalarmrecordfileinfotable.h"
#include "zqpbbackuprecordmodel.h"
#include "zqcruiseplans.h"
#include "zqapplytodevicemodel.h"
#include "zqemailmanager.h"

#include <QFile>
#include <QSettings>

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <QTemporaryDir>

// Stands for the main window: counts the ready event and the pages opened.
class fakeMainWindow : public QWidget
{
    Q_OBJECT
public:
    int ready = 0;
    QList<int> opened;
    Q_INVOKABLE void openSubWindow(int id) { opened << id; }

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == QEvent::Type(Model_ServiceLocator::kStartUpLoadedEvent))
            ++ready;
    }
};

// The locator's database set-up, the shared objects it makes and deletes, the start-up loading chain and its helpers.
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
    void alarmHandlerFeedsDistributor();
    void servicesComeWithTheLogin();
    void networkManagerIsMadeAgain();
    void channelIcons_data();
    void channelIcons();
    void themePicturesLoad();
    void packedTimes_data();
    void packedTimes();
    void recordFileVendor_data();
    void recordFileVendor();
    void maxRecordFileSize_data();
    void maxRecordFileSize();
    void firstMainWindowStays();
    void loadingChainEndsAtTheMainWindow();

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
        device->m_id = 99;
        device->kinds = &kinds;
        QVERIFY(Model_ServiceLocator::getEquipmentModel()->insertDevice(device, false));
        handler->pushAlarmData(98, devAlarmSink::kDeviceJsonMessage, "{}");
        handler->pushAlarmData(99, devAlarmSink::kChannelAlarmJson, "{}");
        QVERIFY(QTest::qWaitFor([&] { return !kinds.isEmpty(); }, 10000));
        QCOMPARE(kinds, QList<int>{devAlarmSink::kChannelAlarmJson});
    }
    QVERIFY(!zqalarmhandling::getInstance());
    QVERIFY(!devBase::alarmSink());
}

void tst_locator::servicesComeWithTheLogin()
{
    {
        Model_ServiceLocator locator;
        locator.initBaseServices();
        QVERIFY(Model_ServiceLocator::getLogTimer());
        QVERIFY(Model_ServiceLocator::getCurDevice());
        QVERIFY(Model_ServiceLocator::getPeseonManagementModel());
        QVERIFY(!Model_ServiceLocator::getEquipmentModel());
        QVERIFY(!Model_ServiceLocator::getTreeModel());
        QVERIFY(!Model_ServiceLocator::getLocalAlarmRecordFileInfoTable());
        QVERIFY(!Model_ServiceLocator::getRecordPathFlagA());
        locator.initServices();
        QVERIFY(Model_ServiceLocator::getTreeModel());
        // The rights checks reach the shared tree, and lose it with the tree.
        QVERIFY(zqCurUserRight::getTreeLookup());
        QCOMPARE(zqCurUserRight::getTreeLookup()->treeModel(),
                 static_cast<QAbstractItemModel *>(Model_ServiceLocator::getTreeModel()));
        QVERIFY(Model_ServiceLocator::getEmapsModel());
        QVERIFY(Model_ServiceLocator::getLocalRecordScheduleModelMng());
        QVERIFY(Model_ServiceLocator::getLocalManualRecordFileInfoTable());
        QVERIFY(Model_ServiceLocator::getEventHandlingModel());
        QVERIFY(Model_ServiceLocator::getSpeakerRelation());
        QVERIFY(!Model_ServiceLocator::getRecordPathFlagA() && !Model_ServiceLocator::getRecordPathFlagB());
        QVERIFY(zqemailmanager::isEnabled());
        // Unfinished downloads are marked as interrupted before the model goes.
        zqpbbackuprecordmodel *downloads = Model_ServiceLocator::getPbBackupRecordModel();
        downloads->addTask();
        downloads->setStatus(downloads->addTask(), zqpbbackuprecordmodel::Finished);
        downloads->interruptAll();
        QCOMPARE(downloads->statuses(), (QList<int>{zqpbbackuprecordmodel::Interrupted, zqpbbackuprecordmodel::Finished}));
        QCOMPARE(Model_ServiceLocator::getApplyToDeviceModelEx()->kind(), 1);
        QCOMPARE(Model_ServiceLocator::getApplyToDeviceModel()->kind(), 0);
        QCOMPARE(Model_ServiceLocator::getScheduleModel(), Model_ServiceLocator::getScheduleModel());
    }
    QVERIFY(!Model_ServiceLocator::getTreeModel());
    QVERIFY(!zqCurUserRight::getTreeLookup() || !zqCurUserRight::getTreeLookup()->treeModel());
    QVERIFY(!Model_ServiceLocator::getPbBackupRecordModel());
    QVERIFY(!Model_ServiceLocator::getLogTimer());
}

void tst_locator::networkManagerIsMadeAgain()
{
    Model_ServiceLocator locator;
    locator.initServices();
    QNetworkAccessManager *shared = Model_ServiceLocator::getNetworkAccessManager();
    QCOMPARE(shared->parent(), &locator);
    delete shared;
    QNetworkAccessManager *again = Model_ServiceLocator::getNetworkAccessManager();
    QVERIFY(again);
    QVERIFY(!again->parent());
    QCOMPARE(again->redirectPolicy(), QNetworkRequest::NoLessSafeRedirectPolicy);
}

void tst_locator::channelIcons_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("dome");
    QTest::addColumn<QString>("name");
    QTest::newRow("offline") << 0 << false << "model/ch_offline";
    QTest::newRow("online") << 1 << false << "model/ch_online";
    QTest::newRow("5 is alarm while playing") << 5 << false << "model/ch_alarm+play";
    QTest::newRow("asleep") << 6 << false << "model/ch_sleep";
    QTest::newRow("dome on a map, offline") << 10 << true << "model/Ball_machine/ch_offline+map";
    QTest::newRow("unknown") << 42 << true << "model/Ball_machine/ch_alarm+play";
    QTest::newRow("negative") << -1 << false << "model/ch_alarm+play";
}

void tst_locator::channelIcons()
{
    QFETCH(int, state);
    QFETCH(bool, dome);
    QFETCH(QString, name);
    QCOMPARE(Model_ServiceLocator::channelIconName(state, dome), name);
    QVERIFY(!Model_ServiceLocator::getChannelIcon(state, dome).availableSizes().isEmpty()
            || !Model_ServiceLocator::getChannelIcon(state, dome).pixmap(20).isNull());
}

void tst_locator::themePicturesLoad()
{
    Model_ServiceLocator locator;
    locator.initServices();
    const QList<QImage> streams = Model_ServiceLocator::getStreamImages();
    const QList<QImage> statuses = Model_ServiceLocator::getStatusImages();
    QCOMPARE(streams.size(), 8);
    QCOMPARE(statuses.size(), 9);
    for (const QImage &image : streams + statuses) {
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), QImage::Format_ARGB32);
    }
    for (int i = 0; i < 7; ++i)
        QVERIFY(!Model_ServiceLocator::getEmapColorIcon(i).pixmap(16).isNull());
    QVERIFY(Model_ServiceLocator::getEmapColorIcon(7).isNull());
    QVERIFY(!Model_ServiceLocator::getGroupIcon(true).pixmap(20).isNull());
    QVERIFY(!Model_ServiceLocator::getSpeakerIcon(false).pixmap(20).isNull());
    QVERIFY(!Model_ServiceLocator::getNoPermissionIcon().pixmap(20).isNull());
    QVERIFY(Model_ServiceLocator::getCruiseIconNames(0).endsWith(QLatin1String("cruise/Cruise_1.png")));
    QVERIFY(Model_ServiceLocator::getCruiseIconNames(18).endsWith(QLatin1String("cruise/Cruise_128.svg")));
    for (int i = 0; i < 19; ++i)
        QVERIFY2(QFile::exists(Model_ServiceLocator::getCruiseIconNames(i)), qPrintable(QString::number(i)));
    QVERIFY(Model_ServiceLocator::getCruiseIconNames(19).isEmpty());
    QVERIFY(Model_ServiceLocator::getCruiseIconNames(-1).isEmpty());
}

void tst_locator::packedTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a time") << "2026-12-15 17:05:09" << QByteArray("\xEA\x07\x0C\x0F\x11\x05\x09\x00", 8) << true;
    QTest::newRow("not a time") << "yesterday" << QByteArray("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8) << false;
}

void tst_locator::packedTimes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, packed);
    QFETCH(bool, valid);
    QCOMPARE(parseDateTimeToStruct(text), packed);
    const QDateTime back = structToDateTime(packed);
    QCOMPARE(back.isValid(), valid);
    if (valid)
        QCOMPARE(back.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), text);
}

void tst_locator::recordFileVendor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("vendor");
    QTest::newRow("hik") << "rec_hik.mp4" << true << 1;
    QTest::newRow("dh") << "rec_dh.mp4" << true << 2;
    QTest::newRow("own") << "rec_ch1.zqmr" << true << 0;
    QTest::newRow("only the part after the last _") << "hik_rec.mp4" << true << 0;
    QTest::newRow("missing") << "gone_hik.mp4" << false << 4;
}

void tst_locator::recordFileVendor()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(int, vendor);
    const QString path = m_dir.filePath(name);
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(parseRecordFileVendor(path), vendor);
}

void tst_locator::maxRecordFileSize_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::newRow("0") << 0 << 1024;
    QTest::newRow("3") << 3 << 4096;
    QTest::newRow("7") << 7 << 512;
}

void tst_locator::maxRecordFileSize()
{
    QFETCH(int, index);
    QFETCH(int, size);
    getUserConfig()->setValue(zqClientConfig::instance()->maxSize.key, index);
    QCOMPARE(Model_ServiceLocator::getMaxRecordFileSize(), size);
}

void tst_locator::firstMainWindowStays()
{
    Model_ServiceLocator locator;
    QWidget first, second;
    Model_ServiceLocator::setMainWindow(&first);
    Model_ServiceLocator::setMainWindow(&second);
    QCOMPARE(Model_ServiceLocator::mainWindow(), &first);
}

void tst_locator::loadingChainEndsAtTheMainWindow()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    Model_ServiceLocator locator;
    QVERIFY(locator.checkDbTables());
    locator.checkLocalDbTables();
    locator.initServices();

    DeviceIteminfo device;
    device.m_name = QStringLiteral("recorder");
    device.m_address = QStringLiteral("127.0.0.1");
    bool added = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql(
        [&](zqdatabase *db) { added = zqEquipmentTable::addDeviceInJob(device, db); });
    QVERIFY(added && device.m_id > 0);
    zqgroupdata group;
    group.setName(QStringLiteral("recorder"));
    group.m_parentId = zqgrouptable::kCustomRootId;
    group.m_groupType = 3;
    QVERIFY(zqgrouptable().addGroup(group));
    zqchanneldata channel;
    channel.setName(QStringLiteral("CH1"));
    channel.m_groupId = group.m_id;
    channel.m_deviceId = quint64(device.m_id);
    QVERIFY(zqgroupchtable().addChannel(channel));

    fakeMainWindow window;
    Model_ServiceLocator::setMainWindow(&window);
    locator.startUpAfterMainWindow();
    QTRY_COMPARE_WITH_TIMEOUT(window.ready, 1, 30000);
    QCOMPARE(window.opened, QList<int>{Model_ServiceLocator::kLiveViewPage});
    QCOMPARE(Model_ServiceLocator::programFolder(), QCoreApplication::applicationDirPath());
    // The clean-up of old recordings ran today.
    QCOMPARE(getUserConfig()->value(zqClientConfig::instance()->lastCleanupTime.key).toString(),
             QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

    DeviceIteminfo *loaded = Model_ServiceLocator::getEquipmentModel()->findDevById(quint64(device.m_id));
    QVERIFY(loaded);
    QCOMPARE(loaded->m_name, QStringLiteral("recorder"));
    zqtreemodel *tree = Model_ServiceLocator::getTreeModel();
    zqgroupdata *node = tree->findGroupById(group.m_id);
    QVERIFY(node);
    QCOMPARE(node->m_parentNode, static_cast<zqitemdata *>(tree->findGroupById(zqgrouptable::kCustomRootId)));
    QCOMPARE(node->childCount(), 1);
    auto *channelNode = static_cast<zqchanneldata *>(node->childAt(0));
    QCOMPARE(channelNode->getName(), QStringLiteral("CH1"));
    QCOMPARE(channelNode->getDevItem(), loaded);
    QCOMPARE(tree->rowCount(tree->indexOfNode(node)), 1);
    QVERIFY(Model_ServiceLocator::getEventHandlingModel()->isLoaded());
    QCOMPARE(Model_ServiceLocator::getItemSdkKind(channelNode), loaded->m_factoryType);
    QCOMPARE(Model_ServiceLocator::getItemSdkKind(node), 4);
    QCOMPARE(Model_ServiceLocator::isItemDevSpecial(channelNode), loaded->getSdkType() == 0);
    QVERIFY(Model_ServiceLocator::getChannelDisplayName(channelNode).endsWith(QLatin1Char('1')));
    zqchanneldata orphan;
    QCOMPARE(Model_ServiceLocator::getChannelDisplayName(&orphan), QStringLiteral("Ch"));
}

ZQ_TEST_MAIN(tst_locator)
#include "tst_locator.moc"
