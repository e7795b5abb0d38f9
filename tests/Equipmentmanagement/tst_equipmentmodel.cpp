// The device list: its table roles, lookups, names and filter, the staged logins at start, devices added, changed
// and deleted on a real database, and a deletion that waits while the parameter bridge runs a call on the device
// of a virtual device on 127.0.0.1.

#include "cparambase.h"
#include "cparammap.h"
#include "zqadaptertestkit.h"
#include "zqdevwrap.h"
#include "zqequipmentdelegate.h"
#include "zqequipmentmodel.h"
#include "zqp2paddress.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqdatabase.h"
#include "zqdbtestutil.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqtreemodel.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <numeric>

namespace {

constexpr int32_t kPage = 7101;
const QString kBase = QStringLiteral("base");

// While armed, the next query waits for the test to let it go.
class gatePage : public CParamBase
{
public:
    static std::atomic<bool> armed;
    static QSemaphore entered;
    static QSemaphore release;

    std::string getParam(bool) override
    {
        if (armed.exchange(false)) {
            entered.release();
            release.acquire();
        }
        return "{}";
    }
    int setParam(const std::string &) override { return set_done; }
};

std::atomic<bool> gatePage::armed{false};
QSemaphore gatePage::entered;
QSemaphore gatePage::release;

// Records the logins and logouts the list asks for, with the time of each, instead of logging in.
class recordingEngine : public zqdevsessionengine
{
public:
    struct Call
    {
        qint64 id;
        qint64 ms;
    };
    QList<Call> logins;
    QList<qint64> logouts;
    QElapsedTimer clock;

    recordingEngine() { clock.start(); }
    bool login(DeviceIteminfo &device, const QByteArray &) override
    {
        logins << Call{device.m_id, clock.elapsed()};
        return true;
    }
    void logout(DeviceIteminfo &device) override { logouts << device.m_id; }
    bool loginFacts(DeviceIteminfo &, LoginFacts &) override { return false; }
    bool startFaceAlarmReport(DeviceIteminfo &) override { return false; }
    bool storeNewChannels(DeviceIteminfo &, const QList<zqchanneldata *> &) override { return false; }
    bool hasPlaySession(DeviceIteminfo &) override { return false; }
    void resetConnection(DeviceIteminfo &) override {}
    void setCloudString(DeviceIteminfo &, const QString &) override {}
    int sendAlarmParamJson(DeviceIteminfo &, const char *, uint) override { return -1; }
    void release(DeviceIteminfo &) override {}
    bool sendApi(DeviceIteminfo &, const QString &, const QJsonObject &, int, int) override { return false; }
    QList<qint64> loginIds() const
    {
        QList<qint64> ids;
        for (const Call &call : logins)
            ids << call.id;
        return ids;
    }
};

// Installs a recording engine for one test function.
struct engineScope
{
    recordingEngine engine;
    engineScope() { DeviceIteminfo::setSessionEngine(&engine); }
    ~engineScope() { DeviceIteminfo::setSessionEngine(nullptr); }
};

DeviceIteminfo *makeDevice(qint64 id, const QString &name, const QString &address = QStringLiteral("10.0.0.1"),
                           quint16 port = 9000)
{
    auto *device = new DeviceIteminfo;
    device->m_id = id;
    device->m_name = name;
    device->m_address = address;
    device->m_port = port;
    device->m_user = QStringLiteral("admin");
    device->m_password = QStringLiteral("secret");
    device->m_channelNum = 4;
    return device;
}

QList<DeviceIteminfo *> makeDevices(int count, qint64 firstId = 1)
{
    QList<DeviceIteminfo *> devices;
    for (int i = 0; i < count; ++i)
        devices << makeDevice(firstId + i, QStringLiteral("dev%1").arg(firstId + i),
                              QStringLiteral("10.0.%1.%2").arg(i / 200).arg(i % 200 + 1));
    return devices;
}

void setFirstAutoLogin(bool on)
{
    getUserConfig()->setValue(zqClientConfig::instance()->firstAutoLoginDev.key, on);
}

// Tells the test when it is deleted.
class watchedDevice : public DeviceIteminfo
{
public:
    explicit watchedDevice(qint64 deviceId, bool *deleted)
        : m_deleted(deleted)
    {
        m_id = deviceId;
        m_name = QStringLiteral("watched");
    }
    ~watchedDevice() override { *m_deleted = true; }

private:
    bool *m_deleted;
};

} // namespace

class tst_equipmentmodel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addressClassification_data();
    void addressClassification();
    void roles_data();
    void roles();
    void loadAndLookups();
    void uniqueNames();
    void duplicates();
    void reportedPortCollisionCopiesNothing();
    void filterAndHeader();
    void stagedLogin_data();
    void stagedLogin();
    void deletionDuringStagedLoginSkipsNone();
    void loginOrOutChecked();
    void batchAddAndDelete();
    void duplicateStagedTakesLoginAndIsReported();
    void modifyStoresFirstAndReportsFailure();
    void deletionWaitsForParameterCall();
    void delegateButtons_data();
    void delegateButtons();
    void delegateStatusTip_data();
    void delegateStatusTip();
    void delegateClickCarriesSourceRow();
    void delegateStatusClick();

private:
    QTemporaryDir m_dir;
};

void tst_equipmentmodel::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<DeviceIteminfo *>();
    qRegisterMetaType<Qt::CheckState>();
    // Opened once: the key derivation of the encrypted file is slow; later cases only rebuild the tables.
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
}

void tst_equipmentmodel::cleanupTestCase() { zqCloseDatabases(); }

void tst_equipmentmodel::roles_data()
{
    QTest::addColumn<int>("factoryType");
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("loginType");
    QTest::addColumn<int>("connStatus");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    const int display = Qt::DisplayRole;
    QTest::newRow("name") << 0 << 4 << 0 << -1 << 2 << display << QVariant(QStringLiteral("cam"));
    QTest::newRow("address of an address login") << 0 << 4 << 0 << -1 << 3 << display
                                                 << QVariant(QStringLiteral("10.0.0.1"));
    QTest::newRow("address of the standard P2P") << 0 << 4 << 1 << -1 << 3 << display
                                                 << QVariant(QStringLiteral("10.0.0.1"));
    QTest::newRow("no address of a partner P2P") << 0 << 4 << 2 << -1 << 3 << display << QVariant(QString());
    QTest::newRow("own family shows its model") << 0 << 4 << 0 << -1 << 4 << display
                                                << QVariant(QStringLiteral("N4"));
    QTest::newRow("other brand shows the type name") << 1 << 3 << 0 << -1 << 4 << display
                                                     << QVariant(QStringLiteral("NVR"));
    QTest::newRow("switch") << 1 << 7 << 0 << -1 << 4 << display << QVariant(QStringLiteral("SWITCH"));
    QTest::newRow("port") << 0 << 4 << 0 << -1 << 10 << display << QVariant(QStringLiteral("9000"));
    QTest::newRow("channels") << 0 << 4 << 0 << -1 << 11 << display << QVariant(4u);
    QTest::newRow("status column draws only") << 0 << 4 << 0 << -1 << 7 << display << QVariant();
    QTest::newRow("centred") << 0 << 4 << 0 << -1 << 5 << int(Qt::TextAlignmentRole)
                             << QVariant(int(Qt::AlignCenter));
    QTest::newRow("unchecked") << 0 << 4 << 0 << -1 << 0 << int(Qt::CheckStateRole) << QVariant(0);
    QTest::newRow("no check state off column 0") << 0 << 4 << 0 << -1 << 9 << int(Qt::CheckStateRole)
                                                 << QVariant();
    QTest::newRow("offline not connected") << 0 << 4 << 0 << -1 << 1 << 257 << QVariant(false);
    QTest::newRow("online connected") << 0 << 4 << 0 << 1 << 1 << 257 << QVariant(true);
    QTest::newRow("login state") << 0 << 4 << 0 << 12 << 1 << 263 << QVariant(12);
    QTest::newRow("SDK kind unfolded") << 7 << 4 << 0 << -1 << 1 << 261 << QVariant(7);
    QTest::newRow("export refused for a switch") << 0 << 7 << 0 << 1 << 1 << 270 << QVariant(false);
    QTest::newRow("remote setting when online") << 0 << 4 << 0 << 1 << 1 << 274 << QVariant(true);
    QTest::newRow("no remote setting for another brand") << 1 << 4 << 0 << 1 << 1 << 274 << QVariant(false);
    QTest::newRow("cloud kind") << 8 << 4 << 0 << -1 << 1 << 273 << QVariant(true);
    QTest::newRow("batch mode flag") << 0 << 4 << 0 << -1 << 1 << 275 << QVariant(false);
    QTest::newRow("unknown role") << 0 << 4 << 0 << -1 << 1 << 300 << QVariant();
}

void tst_equipmentmodel::roles()
{
    QFETCH(int, factoryType);
    QFETCH(int, devType);
    QFETCH(int, loginType);
    QFETCH(int, connStatus);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    zqEquipmentModel model;
    DeviceIteminfo *device = makeDevice(1, QStringLiteral("cam"));
    device->m_factoryType = factoryType;
    device->m_devType = devType;
    device->m_loginType = loginType;
    device->m_nConnStatus = connStatus;
    device->m_equipmentType = QStringLiteral("N4");
    // A cloud-kind device is no table row; the role is read through a plain insertion.
    QVERIFY(model.insertDevice(device, false));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 15);
    const QVariant actual = model.data(model.index(0, column), role);
    QCOMPARE(actual.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(actual.toString(), expected.toString());
    QVERIFY(!model.data(model.index(1, column), role).isValid());
}

void tst_equipmentmodel::loadAndLookups()
{
    zqEquipmentModel model;
    QSignalSpy added(&model, &zqEquipmentModel::addDev);
    QList<DeviceIteminfo *> loaded = makeDevices(3);
    loaded[1]->m_name = loaded[0]->m_name;
    loaded[2]->m_groupId = 10007;
    auto *cloud = makeDevice(7, QStringLiteral("cloud"));
    cloud->m_factoryType = DeviceIteminfo::kCloudSdk;
    cloud->m_did = QStringLiteral("D7");
    cloud->m_cloudId = QStringLiteral("AbC");
    auto *routed = makeDevice(8, QStringLiteral("routed"));
    routed->m_cloudRoute = true;
    loaded << cloud << routed;
    model.loadDevices(loaded);
    QVERIFY(loaded.isEmpty());
    QCOMPARE(added.count(), 5);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.deviceCount(), 5);
    QCOMPARE(model.findDevById(7), cloud);
    QCOMPARE(model.findDevByDid(QStringLiteral("D7")), cloud);
    QCOMPARE(cloud->m_cloudId, QStringLiteral("abc"));
    QVERIFY(!model.containsDevice(cloud));
    QVERIFY(!model.containsDevice(routed));
    QVERIFY(!model.mayLogin(routed));
    QCOMPARE(model.findDevByGroupId(10007), model.findDevById(3));
    QVERIFY(!model.findDevByGroupId(99));
    QVERIFY(!model.findDevById(99));
    QCOMPARE(model.devAtRow(1), model.findDevById(2));
    QVERIFY(!model.devAtRow(-1));
    QCOMPARE(model.findDevByKey(zqEquipmentModel::deviceKey(*model.findDevById(2))), model.findDevById(2));
    QVERIFY(model.isDeviceNameUsed(3, QStringLiteral("dev1")));
    QVERIFY(!model.isDeviceNameUsed(3, QStringLiteral("dev3")));
    QVERIFY(model.isOnlineDevAdded(QString(), QStringLiteral("10.0.0.2"), 9000, 80, QString()));
    QVERIFY(!model.isOnlineDevAdded(QString(), QStringLiteral("10.0.0.2"), 9001, 80, QString()));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QVERIFY(!model.headerData(15, Qt::Horizontal).isValid());
    QCOMPARE(int(model.flags(model.index(0, 0))), 49);
    QCOMPARE(int(model.flags(model.index(0, 9))), 49);
    QCOMPARE(int(model.flags(model.index(0, 3))), 33);
}

void tst_equipmentmodel::uniqueNames()
{
    zqEquipmentModel model;
    QList<DeviceIteminfo *> loaded{makeDevice(1, QStringLiteral("ab")), makeDevice(2, QStringLiteral("ab(1)"))};
    model.loadDevices(loaded);
    QCOMPARE(model.getUniqueDevName(QStringLiteral("ab"), QStringLiteral("ab")), QStringLiteral("ab(2)"));
    // Reserved now: the next clash goes on from there, then a free name resets the counter.
    QCOMPARE(model.getUniqueDevName(QStringLiteral("ab"), QStringLiteral("ab")), QStringLiteral("ab(3)"));
    QCOMPARE(model.getUniqueDevName(QStringLiteral("cd"), QStringLiteral("cd")), QStringLiteral("cd"));
    QCOMPARE(model.getUniqueDevName(QStringLiteral("cd"), QStringLiteral("cd")), QStringLiteral("cd(1)"));
    DeviceIteminfo *first = model.findDevById(1);
    QCOMPARE(model.getUniqueDevName(QStringLiteral("ef"), QStringLiteral("ef"), first), QStringLiteral("ef"));
    // The device's old name is free again.
    QCOMPARE(model.getUniqueDevName(QStringLiteral("ab"), QStringLiteral("ab")), QStringLiteral("ab"));
}

void tst_equipmentmodel::duplicates()
{
    zqEquipmentModel model;
    QList<DeviceIteminfo *> loaded = makeDevices(2);
    DeviceIteminfo *routed = makeDevice(3, QStringLiteral("routed"), QStringLiteral("ID-X"));
    routed->m_loginType = 11;
    routed->m_p2pId = QStringLiteral("Id-X");
    loaded << routed;
    model.loadDevices(loaded);
    QString existing;
    QVERIFY(model.isDuplicateDevice(9, QStringLiteral("10.0.0.1"), 9000, QStringLiteral("admin"), existing));
    QCOMPARE(existing, QStringLiteral("dev1"));
    existing.clear();
    QVERIFY(!model.isDuplicateDevice(1, QStringLiteral("10.0.0.1"), 9000, QStringLiteral("admin"), existing));
    QVERIFY(!model.isDuplicateDevice(9, QStringLiteral("10.0.0.1"), 9001, QStringLiteral("admin"), existing));
    QVERIFY(model.isDuplicateDevice(9, QStringLiteral("ID-X"), 9000, QStringLiteral("admin"), existing));
    QCOMPARE(existing, QStringLiteral("routed"));
    QCOMPARE(model.findAddedDevice(2, QString(), 0, QString()), model.findDevById(2));
    QCOMPARE(model.findAddedDevice(9, QStringLiteral("10.0.0.1"), 9000, QStringLiteral("admin")),
             model.findDevById(1));
    QCOMPARE(model.findAddedDevice(9, QStringLiteral("id-x"), 9000, QStringLiteral("admin")), routed);
    QVERIFY(!model.findAddedDevice(9, QStringLiteral("10.9.9.9"), 9000, QStringLiteral("admin")));
}

void tst_equipmentmodel::reportedPortCollisionCopiesNothing()
{
    zqEquipmentModel model;
    QList<DeviceIteminfo *> loaded{makeDevice(1, QStringLiteral("a"), QStringLiteral("10.0.0.1"), 9000),
                                   makeDevice(2, QStringLiteral("b"), QStringLiteral("10.0.0.1"), 9001)};
    loaded[1]->m_password = QStringLiteral("other");
    model.loadDevices(loaded);
    DeviceIteminfo *a = model.findDevById(1);
    DeviceIteminfo *b = model.findDevById(2);
    const QString oldKey = zqEquipmentModel::deviceKey(*b);
    QSignalSpy duplicate(&model, &zqEquipmentModel::duplicateDevice);
    // The second device reports the port of the first.
    b->m_port = 9000;
    QVERIFY(!model.rekeyDevice(b));
    QCOMPARE(duplicate.count(), 1);
    QCOMPARE(duplicate.first().at(0).value<DeviceIteminfo *>(), a);
    QCOMPARE(a->m_password, QStringLiteral("secret"));
    QCOMPARE(b->m_password, QStringLiteral("other"));
    QCOMPARE(model.findDevByKey(zqEquipmentModel::deviceKey(*a)), a);
    QCOMPARE(model.findDevByKey(oldKey), b);
    // A free key is taken.
    b->m_port = 9002;
    QVERIFY(model.rekeyDevice(b));
    QCOMPARE(model.findDevByKey(zqEquipmentModel::deviceKey(*b)), b);
    QVERIFY(!model.findDevByKey(oldKey));
}

void tst_equipmentmodel::filterAndHeader()
{
    zqEquipmentModel model;
    QSignalSpy header(&model, &zqEquipmentModel::checkStateToCustomHeaderView);
    QCOMPARE(model.headerCheckState(), Qt::Unchecked);
    QList<DeviceIteminfo *> loaded{makeDevice(1, QStringLiteral("Front.Door")), makeDevice(2, QStringLiteral("back")),
                                   makeDevice(3, QStringLiteral("FRONT-yard"))};
    model.loadDevices(loaded);
    QVERIFY(model.setData(model.index(0, 0), true, Qt::CheckStateRole));
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::PartiallyChecked);
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), 2);
    // A dot is a character, not a pattern.
    model.setFilterText(QStringLiteral("t.d"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::Checked);
    model.setFilterText(QStringLiteral("front"));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.devAtRow(1)->m_id, 3);
    model.setFilterText(QStringLiteral("nothing"));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::Unchecked);
    model.setFilterText(QString());
    QCOMPARE(model.rowCount(), 3);
    model.onCheckStateCustomChange(Qt::PartiallyChecked);
    QCOMPARE(model.checkedDevices().size(), 3);
    QCOMPARE(model.headerCheckState(), Qt::Checked);
    QVERIFY(model.setData(model.index(1, 0), false, Qt::CheckStateRole));
    QCOMPARE(model.checkedDevices().size(), 2);
    QVERIFY(model.setData(model.index(1, 5), true, Qt::CheckStateRole));
    QVERIFY(!model.setData(model.index(1, 5), true, Qt::DisplayRole));
    QVERIFY(!model.setData(model.index(7, 0), true, Qt::CheckStateRole));
}

void tst_equipmentmodel::stagedLogin_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<bool>("everyDevice");
    QTest::addColumn<bool>("perDevice");
    QTest::addColumn<QList<int>>("waves");
    QTest::newRow("30 at once") << 30 << true << false << QList<int>{30};
    QTest::newRow("31 staged") << 31 << true << false << QList<int>{0, 20, 11};
    QTest::newRow("45 by their own choice") << 45 << false << true << QList<int>{30, 15};
    QTest::newRow("no automatic login") << 45 << false << false << QList<int>{0};
}

void tst_equipmentmodel::stagedLogin()
{
    QFETCH(int, devices);
    QFETCH(bool, everyDevice);
    QFETCH(bool, perDevice);
    QFETCH(QList<int>, waves);
    engineScope scope;
    setFirstAutoLogin(everyDevice);
    zqClientConfig::instance()->customer[108] = perDevice;
    zqEquipmentModel model;
    QList<DeviceIteminfo *> loaded = makeDevices(devices);
    for (DeviceIteminfo *device : loaded)
        device->m_autoLogin = true;
    model.loadDevices(loaded);
    const qint64 start = scope.engine.clock.elapsed();
    model.startUpLogin();
    const int total = std::accumulate(waves.cbegin(), waves.cend(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.logins.size(), waves.first(), 400);
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.logins.size(), total, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!model.loginTimer()->isActive()
                                 && (!model.autoLoginTimer() || !model.autoLoginTimer()->isActive()),
                             2000);
    zqClientConfig::instance()->customer[108] = false;
    // Each wave of a tick starts at least most of a tick after the one before started; a slow wave under load
    // may end close to the next tick.
    int done = 0;
    qint64 previous = start;
    for (int wave = 0; wave < waves.size(); ++wave) {
        for (int i = done; i < done + waves.at(wave); ++i)
            QVERIFY2(scope.engine.logins.at(i).ms - start >= wave * 450, qPrintable(QString::number(i)));
        if (waves.at(wave) && wave > 0)
            QVERIFY(scope.engine.logins.at(done).ms - previous >= 400);
        if (waves.at(wave))
            previous = scope.engine.logins.at(done).ms;
        done += waves.at(wave);
    }
    QList<qint64> expected;
    for (int i = 1; i <= total; ++i)
        expected << i;
    QCOMPARE(scope.engine.loginIds(), expected);
}

void tst_equipmentmodel::deletionDuringStagedLoginSkipsNone()
{
    engineScope scope;
    setFirstAutoLogin(true);
    zqEquipmentModel model;
    QList<DeviceIteminfo *> loaded = makeDevices(45);
    model.loadDevices(loaded);
    model.startUpLogin();
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.logins.size(), 20, 2000);
    // Two devices already passed and one still waiting go between the ticks.
    QVERIFY(model.deleteDevice(-1, model.findDevById(3)));
    QVERIFY(model.deleteDevice(-1, model.findDevById(10)));
    QVERIFY(model.deleteDevice(-1, model.findDevById(30)));
    QTRY_VERIFY_WITH_TIMEOUT(!model.loginTimer()->isActive(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.logins.size(), 44, 2000);
    QList<qint64> expected;
    for (qint64 id = 1; id <= 45; ++id)
        if (id != 30)
            expected << id;
    QCOMPARE(scope.engine.loginIds(), expected);
}

void tst_equipmentmodel::loginOrOutChecked()
{
    engineScope scope;
    zqClientConfig::instance()->customer[108] = false;
    zqEquipmentModel model;
    QList<DeviceIteminfo *> loaded = makeDevices(2, 2);
    model.loadDevices(loaded);
    // A cloud account's device added to the list is a row; it is only noted.
    DeviceIteminfo *cloud = makeDevice(1, QStringLiteral("cloud"));
    cloud->m_factoryType = DeviceIteminfo::kCloudSdk;
    QVERIFY(model.insertDevice(cloud, false));
    model.onCheckStateCustomChange(Qt::Checked);
    model.LoginOrOutDev(true);
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.loginIds(), (QList<qint64>{2, 3}), 2000);
    model.LoginOrOutDev(false);
    QCOMPARE(scope.engine.logouts, (QList<qint64>{2, 3}));
}

void tst_equipmentmodel::batchAddAndDelete()
{
    engineScope scope;
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    zqtreemodel tree;
    zqEquipmentModel model;
    model.setTreeModel(&tree);
    QSignalSpy finished(&model, &zqEquipmentModel::addFinished);
    QSignalSpy failed(&model, &zqEquipmentModel::storeFailed);
    for (int i = 0; i < 31; ++i) {
        DeviceIteminfo *device = makeDevice(0, QStringLiteral("new%1").arg(i), QStringLiteral("10.1.0.%1").arg(i + 1));
        device->m_channelNum = i == 0 ? 8 : 1;
        device->m_analogNum = i == 0 ? 4 : 1;
        model.stageDevice(device, 0);
    }
    QCOMPARE(model.stagedCount(), 31);
    QVERIFY(model.commitStagedDevices());
    QVERIFY(finished.wait(60000));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(model.rowCount(), 31);
    // More than 30 log in through the staged login, none while inserted.
    QVERIFY(model.loginTimer()->isActive() || scope.engine.logins.size() == 31);
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.logins.size(), 31, 5000);
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT COUNT(*) FROM TDevice")).value(0).toInt(), 31);
    DeviceIteminfo *first = model.findDevByKey(zqEquipmentModel::deviceKey(*model.devAtRow(0)));
    QVERIFY(first);
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT Name FROM TDevice WHERE ID = ?"), {first->m_id}),
             QVariantList{first->m_name});
    const QVariantList names =
        zqQueryColumn(kBase, QStringLiteral("SELECT Name FROM TGroupChannel WHERE DeviceID = ? ORDER BY NO"),
                      {first->m_id});
    QCOMPARE(names.size(), 8);
    QCOMPARE(names.first().toString(), QStringLiteral("CH1"));
    QCOMPARE(names.at(4).toString(), QStringLiteral("IP CH1"));
    QVERIFY(tree.findGroupById(first->m_groupId));
    QCOMPARE(tree.getDevChannels(quint64(first->m_id)).size(), 8);

    // Delete ten checked devices, one of them alone.
    const quint64 lastId = quint64(model.devAtRow(30)->m_id);
    const quint64 lastGroup = model.devAtRow(30)->m_groupId;
    QCOMPARE(tree.getDevChannels(lastId).size(), 1);
    QVERIFY(model.deleteDevice(-1, model.devAtRow(30)));
    // The device's group and channels leave the tree with it.
    QVERIFY(tree.getDevChannels(lastId).isEmpty());
    QVERIFY(!tree.findGroupById(lastGroup));
    for (int row = 0; row < 9; ++row)
        model.setChecked(model.devAtRow(row), true);
    QSignalSpy removed(&model, &zqEquipmentModel::deviceDeleted);
    QVERIFY(model.deletepartInfo());
    QCOMPARE(removed.count(), 9);
    QCOMPARE(model.rowCount(), 21);
    QCOMPARE(model.headerCheckState(), Qt::Unchecked);
    ZQ_TRY_COMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT COUNT(*) FROM TDevice")).value(0).toInt(), 21);
    QCOMPARE(failed.count(), 0);
}

void tst_equipmentmodel::duplicateStagedTakesLoginAndIsReported()
{
    engineScope scope;
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    zqEquipmentModel model;
    QList<DeviceIteminfo *> loaded = makeDevices(2);
    model.loadDevices(loaded);
    QSignalSpy duplicate(&model, &zqEquipmentModel::duplicateDevice);
    QSignalSpy finished(&model, &zqEquipmentModel::addFinished);
    DeviceIteminfo *again = makeDevice(0, QStringLiteral("again"), QStringLiteral("10.0.0.2"));
    again->m_password = QStringLiteral("changed");
    model.stageDevice(again, 0);
    QVERIFY(model.commitStagedDevices());
    QCOMPARE(duplicate.count(), 1);
    QCOMPARE(duplicate.first().at(0).value<DeviceIteminfo *>(), model.findDevById(2));
    QCOMPARE(model.findDevById(2)->m_password, QStringLiteral("changed"));
    // The other device keeps its own password.
    QCOMPARE(model.findDevById(1)->m_password, QStringLiteral("secret"));
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.loginIds(), QList<qint64>{2}, 2000);
    QVERIFY(finished.count() || finished.wait(20000));
    QCOMPARE(model.deviceCount(), 2);
    QVERIFY(!model.commitStagedDevices());
}

void tst_equipmentmodel::modifyStoresFirstAndReportsFailure()
{
    engineScope scope;
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    zqEquipmentModel model;
    QSignalSpy finished(&model, &zqEquipmentModel::addFinished);
    model.stageDevice(makeDevice(0, QStringLiteral("before")), 0);
    QVERIFY(model.commitStagedDevices());
    QVERIFY(finished.wait(60000));
    DeviceIteminfo *device = model.devAtRow(0);
    QVERIFY(device);
    scope.engine.logins.clear();
    QSignalSpy failed(&model, &zqEquipmentModel::storeFailed);

    device->m_name = QStringLiteral("after");
    QVERIFY(model.modifyDevice(device, true));
    QTRY_COMPARE_WITH_TIMEOUT(scope.engine.loginIds(), QList<qint64>{device->m_id}, 2000);
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT Name FROM TDevice WHERE ID = ?"), {device->m_id}),
             QVariantList{QStringLiteral("after")});
    QCOMPARE(model.getUniqueDevName(QStringLiteral("before"), QStringLiteral("before")), QStringLiteral("before"));

    // A user name too long to store: nothing is stored, the failure is told and no login is started.
    device->m_user = QString(4096, QLatin1Char('u'));
    QVERIFY(!model.modifyDevice(device, false));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toInt(), 1);
    // Logins start from a zero-time timer: one pass of the event loop would have started it.
    QCoreApplication::processEvents();
    QCOMPARE(scope.engine.logins.size(), 1);

    // A deletion the database refuses is told too.
    QVERIFY(zqExec(kBase, QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TDevice BEGIN "
                                         "SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(model.deleteDevice(-1, device));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, 20000);
    QCOMPARE(failed.last().at(0).toInt(), 2);
    QVERIFY(zqExec(kBase, QStringLiteral("DROP TRIGGER refuse")));
}

void tst_equipmentmodel::deletionWaitsForParameterCall()
{
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    QCOMPARE(sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    CParamMap::setPageMaker([](CParamMap &map) { map.add(kPage, std::make_unique<gatePage>()); });
    zqEventRecorder r;
    QSharedPointer<devBase> adapter = zqAdapterLoggedIn(r, zqLoginJson(sim.device(0)->mediaPort()));
    QVERIFY(adapter);

    zqEquipmentModel model;
    bool deleted = false;
    auto *device = new watchedDevice(9, &deleted);
    QVERIFY(model.insertDevice(device, false));
    QVERIFY(!model.insertDevice(device, false));
    device->m_conn = adapter;
    gatePage::armed = true;
    adapter->sendMsg(QStringLiteral("{\"message\":7101,\"type\":1000}"), 1, &r);
    QVERIFY(gatePage::entered.tryAcquire(1, 15000));

    QSignalSpy spy(&model, &zqEquipmentModel::deviceDeleted);
    QVERIFY(!model.deleteDevice(-1, device));
    QCOMPARE(model.postponedDevice(), static_cast<DeviceIteminfo *>(device));
    QCOMPARE(model.findDevById(9), static_cast<DeviceIteminfo *>(device));
    QVERIFY(!deleted);
    gatePage::release.release();
    QVERIFY(spy.wait(15000));
    QVERIFY(!model.findDevById(9));
    QVERIFY(!model.postponedDevice());
    QTRY_VERIFY_WITH_TIMEOUT(deleted, 5000);

    zqdevwrap::instance()->removeReceiver(&r);
    devBase::releaseDevice(adapter);
    ZQNetRelease();
    sim.stop();
}

namespace {
// One row of the device table with the roles the delegate reads.
QStandardItemModel *rowWithRoles(const QMap<int, QVariant> &roles, QObject *parent)
{
    auto *model = new QStandardItemModel(1, zqEquipmentModel::ColumnCount, parent);
    for (int column = 0; column < zqEquipmentModel::ColumnCount; ++column) {
        auto *item = new QStandardItem;
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            item->setData(it.value(), it.key());
        model->setItem(0, column, item);
    }
    return model;
}

void sendMouse(zqEquipmentDelegate &delegate, QAbstractItemModel *model, const QModelIndex &index, const QRect &cell,
               QEvent::Type type, const QPoint &pos)
{
    QStyleOptionViewItem option;
    option.rect = cell;
    QMouseEvent event(type, pos, pos, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    delegate.editorEvent(&event, model, option, index);
}
} // namespace

using Buttons = QList<int>;

void tst_equipmentmodel::delegateButtons_data()
{
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<Buttons>("expected");
    QTest::newRow("offline device") << false << false << 0 << Buttons{0, 1, 2, 3};
    QTest::newRow("cloud device: delete is third") << true << false << 0 << Buttons{0, 1, 3};
    QTest::newRow("online with export and upgrade") << false << true << 1 << Buttons{0, 1, 2, 3, 4, 5};
}

void tst_equipmentmodel::delegateButtons()
{
    QFETCH(bool, cloud);
    QFETCH(bool, connected);
    QFETCH(int, firmware);
    QFETCH(Buttons, expected);
    QStandardItemModel *model = rowWithRoles({{zqEquipmentModel::CloudKindRole, cloud},
                                              {zqEquipmentModel::ConnectedRole, connected},
                                              {zqEquipmentModel::ParamExportRole, true},
                                              {zqEquipmentModel::FirmwareCheckRole, firmware}},
                                             this);
    zqEquipmentDelegate delegate;
    Buttons actual;
    for (zqEquipmentDelegate::Button button : delegate.buttons(model->index(0, zqEquipmentModel::ColOperation)))
        actual << int(button);
    QCOMPARE(actual, expected);
    // Centred with 5 px between 20 px buttons.
    const QList<QRect> rects = delegate.buttonRects(QRect(0, 0, 200, 40), 4);
    QCOMPARE(rects.first(), QRect(52, 10, 20, 20));
    QCOMPARE(rects.last().left(), 52 + 3 * 25);
    delete model;
}

void tst_equipmentmodel::delegateStatusTip_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("firstLogin");
    QTest::addColumn<int>("textId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("online") << 1 << QString() << false << 68 << QString();
    QTest::newRow("logged out") << -1 << QString() << false << 1006 << QString();
    QTest::newRow("beyond the table") << 21 << QString() << false << 1006 << QString();
    QTest::newRow("locked with counters") << 12 << QStringLiteral("5") << false << 1192
                                          << QStringLiteral("5|30");
    QTest::newRow("locked with a bad counter") << 12 << QStringLiteral("<b>x") << false << 1192
                                               << QStringLiteral("0|30");
    QTest::newRow("first login wins") << 16 << QString() << true << 1693 << QString();
}

void tst_equipmentmodel::delegateStatusTip()
{
    QFETCH(int, state);
    QFETCH(QString, count);
    QFETCH(bool, firstLogin);
    QFETCH(int, textId);
    QFETCH(QString, expected);
    const QJsonObject status{{QStringLiteral("m_nConnStatus"), state},
                             {QStringLiteral("loginlimitcount"), count},
                             {QStringLiteral("times"), QStringLiteral("30")}};
    QStandardItemModel *model = rowWithRoles(
        {{zqEquipmentModel::StatusRole, status}, {zqEquipmentModel::FirstLoginRole, firstLogin}}, this);
    QString text = getLangText(textId);
    QVERIFY(!text.isEmpty());
    if (!expected.isEmpty())
        text = text.arg(expected.section(QLatin1Char('|'), 0, 0), expected.section(QLatin1Char('|'), 1, 1));
    QCOMPARE(zqEquipmentDelegate::statusTip(model->index(0, zqEquipmentModel::ColStatus)), text);
    delete model;
}

void tst_equipmentmodel::delegateClickCarriesSourceRow()
{
    zqEquipmentModel devices;
    QList<DeviceIteminfo *> loaded{makeDevice(1, QStringLiteral("a")), makeDevice(2, QStringLiteral("b")),
                                   makeDevice(3, QStringLiteral("c"))};
    devices.loadDevices(loaded);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&devices);
    proxy.sort(zqEquipmentModel::ColName, Qt::DescendingOrder);
    zqEquipmentDelegate delegate;
    delegate.setProxyModel(&proxy);
    QSignalSpy modify(&delegate, &zqEquipmentDelegate::ModifyInfo);
    QSignalSpy login(&delegate, &zqEquipmentDelegate::LoginOrOutDev);
    const QModelIndex first = proxy.index(0, zqEquipmentModel::ColOperation);
    QCOMPARE(first.sibling(0, zqEquipmentModel::ColName).data().toString(), QStringLiteral("c"));
    const QRect cell(0, 0, 200, 40);
    const QList<QRect> rects = delegate.buttonRects(cell, delegate.buttons(first).size());
    for (int button : {0, 2}) {
        sendMouse(delegate, &proxy, first, cell, QEvent::MouseButtonPress, rects.at(button).center());
        sendMouse(delegate, &proxy, first, cell, QEvent::MouseButtonRelease, rects.at(button).center());
    }
    QCOMPARE(modify.count(), 1);
    QCOMPARE(modify.first().at(0).toInt(), 2);
    QCOMPARE(login.count(), 1);
    QCOMPARE(login.first().at(0).toInt(), 2);
    QCOMPARE(login.first().at(1).toBool(), false);
    // The check box goes through the model.
    const QModelIndex check = proxy.index(0, zqEquipmentModel::ColCheck);
    sendMouse(delegate, &proxy, check, cell, QEvent::MouseButtonPress, cell.center());
    QVERIFY(devices.isChecked(devices.findDevById(3)));
}

void tst_equipmentmodel::delegateStatusClick()
{
    QStandardItemModel *model = rowWithRoles(
        {{zqEquipmentModel::FirstLoginRole, true}, {zqEquipmentModel::LoginStateRole, 16}}, this);
    zqEquipmentDelegate delegate;
    QSignalSpy rule(&delegate, &zqEquipmentDelegate::GetPasswordRuleSig);
    QSignalSpy reconnect(&delegate, &zqEquipmentDelegate::reconnectSig);
    const QRect cell(0, 0, 100, 40);
    const QModelIndex status = model->index(0, zqEquipmentModel::ColStatus);
    sendMouse(delegate, model, status, cell, QEvent::MouseButtonRelease, QPoint(1, 1));
    QCOMPARE(rule.count() + reconnect.count(), 0);
    sendMouse(delegate, model, status, cell, QEvent::MouseButtonRelease, cell.center());
    QCOMPARE(rule.count(), 1);
    QCOMPARE(reconnect.count(), 1);
    delete model;
}

ZQ_TEST_MAIN(tst_equipmentmodel)
void tst_equipmentmodel::addressClassification_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<int>("type");  // -1: an address
    QTest::newRow("ipv4") << " 192.168.1.20 " << 0 << "192.168.1.20" << -1;
    QTest::newRow("domain with an ID prefix") << "ZQ7.example.net" << 0 << "ZQ7.example.net" << -1;
    QTest::newRow("serial prefix") << "ZQ0001" << 0 << "ZQ0001" << 1;
    QTest::newRow("serial prefix, other case") << "zq0001" << 0 << "zq0001" << 2;
    QTest::newRow("own 18") << "ABCDEFGHJKMNPQRSTU" << 0 << "ABCDEFGHJKMNPQRSTU" << 11;
    QTest::newRow("18 with an L") << "ABCDEFGHJKLMNPQRST" << 0 << "ABCDEFGHJKLMNPQRST" << 2;
    QTest::newRow("18 with a 0, platform prefix") << "NVR0EFGHJKMNPQRSTU" << 0 << "NVR0EFGHJKMNPQRSTU" << 4;
    QTest::newRow("any 20 before the prefixes") << "\tVMS45678901234567890\n" << 0 << "VMS45678901234567890" << 2;
    QTest::newRow("short-only prefix below 20") << "vms123" << 0 << "vms123" << 4;
    QTest::newRow("short-only prefix at 21") << "VMS456789012345678901" << 0 << "VMS456789012345678901" << 2;
    QTest::newRow("case-sensitive platform prefix") << "nvr123" << 0 << "nvr123" << 2;
    QTest::newRow("relay prefix") << "plrx12" << 0 << "plrx12" << 9;
    QTest::newRow("partner prefix") << "fnx123" << 0 << "fnx123" << 5;
    QTest::newRow("partner short-only at 21") << "HLN456789012345678901" << 0 << "HLN456789012345678901" << 2;
    QTest::newRow("second serial prefix") << "NP1234" << 0 << "NP1234" << 1;
    QTest::newRow("generic prefix") << "cld123" << 0 << "cld123" << 2;
    QTest::newRow("customer cloud flag") << "X12345" << 73 << "X12345" << 8;
    QTest::newRow("platform flag") << "X12345" << 93 << "X12345" << 4;
    QTest::newRow("anything else") << "X12345" << 0 << "X12345" << 2;
}

void tst_equipmentmodel::addressClassification()
{
    QFETCH(QString, text);
    QFETCH(int, flag);
    QFETCH(QString, trimmed);
    QFETCH(int, type);
    zqClientConfig *config = zqClientConfig::instance();
    if (flag)
        config->customer[flag] = true;
    bool isAddress = true;
    int p2pType = 0;
    setDeviceLoginType(text, isAddress, p2pType);
    if (flag)
        config->customer[flag] = false;
    QCOMPARE(text, trimmed);
    QCOMPARE(isAddress, type == -1);
    QCOMPARE(p2pType, type == -1 ? 0 : type);
}

#include "tst_equipmentmodel.moc"
