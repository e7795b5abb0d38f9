#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "qdatabaseevent.h"
#include "tnright.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqdbeventreceiver.h"
#include "zqdbtestutil.h"
#include "zqequipmenttable.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqrighttable.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

namespace {

using Receiver = zqDbEventReceiver;

// One device with its device group and channels, owned together.
struct NewDevice
{
    DeviceIteminfo device;
    zqgroupdata group;
    std::vector<std::unique_ptr<zqchanneldata>> channels;

    zqDeviceAddEntry entry()
    {
        zqDeviceAddEntry e;
        e.device = &device;
        e.deviceGroup = &group;
        for (auto &channel : channels)
            e.channels << channel.get();
        return e;
    }
};

std::unique_ptr<NewDevice> makeDevice(const QString &name, int channels, const QString &password = QStringLiteral("devpass1"))
{
    auto d = std::make_unique<NewDevice>();
    d->device.m_name = name;
    d->device.m_address = QStringLiteral("127.0.0.1");
    d->device.m_user = QStringLiteral("admin");
    d->device.m_password = password;
    d->device.m_channelNum = quint32(channels);
    d->group.setName(name);
    d->group.m_groupType = 3;
    for (int no = 0; no < channels; ++no) {
        auto channel = std::make_unique<zqchanneldata>();
        channel->setName(QStringLiteral("%1 ch%2").arg(name).arg(no + 1));
        channel->m_channelNo = quint64(no);
        d->channels.push_back(std::move(channel));
    }
    return d;
}

QString one(const QString &sql) { return zqQueryColumn(QStringLiteral("base"), sql).value(0).toString(); }

} // namespace

// TDevice with the groups, channels and channel rights that come and go with its rows.
class tst_devicetable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void addDeviceGivesChannelsRightsInEveryGroup();
    void addDeviceItemGivesNoRights();
    void queryReadsBackPerLoginMode();
    void updateForms_data();
    void updateForms();
    void credentialsTooLongAreRefused();
    void deleteReportsFailedChannelDelete();
    void checkTableOfAnOlderFile();
    void legacyDevices();

private:
    QTemporaryDir m_dir;
};

void tst_devicetable::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_devicetable::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_devicetable::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_devicetable::addDeviceGivesChannelsRightsInEveryGroup()
{
    for (int i = 0; i < 2; ++i) {
        TNRight right;
        right.name = QStringLiteral("group %1").arg(i);
        QVERIFY(zqrighttable().addRight(right));
    }
    zqgroupdata hall;
    hall.setName(QStringLiteral("Hall"));
    hall.m_parentId = 1;
    auto device = makeDevice(QStringLiteral("NVR"), 4);
    zqDeviceAddCollection collection;
    collection[0].group = &hall;
    collection[0].isNew = true;
    collection[0].devices[0] = device->entry();
    Receiver receiver;
    zqEquipmentTable().addDevice(&collection, &receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QCOMPARE(int(receiver.events.first().type()), zqDbEvent::kDevices);
    QCOMPARE(receiver.events.first().operation(), zqDbEvent::kAdd);
    QVERIFY(receiver.events.first().success());
    QVERIFY(hall.m_id != 0);
    QCOMPARE(device->group.m_parentId, hall.m_id);
    QCOMPARE(device->device.m_groupId, device->group.m_id);
    QVERIFY(device->device.m_id != 0);
    for (const auto &channel : device->channels) {
        QCOMPARE(channel->m_deviceId, quint64(device->device.m_id));
        QCOMPARE(channel->m_groupId, device->group.m_id);
    }
    QCOMPARE(one(QStringLiteral("SELECT count(*) || ':' || min(ChRights) || ':' || max(ChRights) FROM TChannelRight")),
             QStringLiteral("12:4294967295:4294967295"));
    QCOMPARE(one(QStringLiteral("SELECT count(DISTINCT RightID) FROM TChannelRight")), QStringLiteral("3"));
    // The stored credentials are not the plain ones.
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TDevice WHERE Password = 'devpass1' OR User = 'admin'")),
             QStringLiteral("0"));
}

void tst_devicetable::addDeviceItemGivesNoRights()
{
    auto device = makeDevice(QStringLiteral("IPC"), 2);
    device->group.m_parentId = 1;
    zqDeviceAddItems items;
    items[0] = device->entry();
    Receiver receiver;
    zqEquipmentTable().addDeviceItem(&items, &receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QVERIFY(receiver.events.first().success());
    QCOMPARE(device->group.m_parentId, quint64(1));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TGroupChannel")), QStringLiteral("2"));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TChannelRight")), QStringLiteral("0"));
}

void tst_devicetable::queryReadsBackPerLoginMode()
{
    auto local = makeDevice(QStringLiteral("local"), 0);
    local->device.m_factoryType = 2;
    local->device.m_agreementType = QStringLiteral("whatever");
    local->device.m_cloudId = QStringLiteral("ABC123");
    auto cloud = makeDevice(QStringLiteral("cloud"), 0);
    cloud->device.m_deviceLoginModel = 2;
    bool added = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) {
        added = zqEquipmentTable::addDeviceInJob(local->device, db) && zqEquipmentTable::addDeviceInJob(cloud->device, db);
    });
    QVERIFY(added);
    for (int mode : {0, 2}) {
        QList<DeviceIteminfo *> devices;
        Receiver receiver;
        zqEquipmentTable().queryDevices(&devices, &receiver, mode);
        ZQ_TRY_COMPARE(receiver.events.size(), 1);
        QCOMPARE(receiver.events.first().operation(), zqDbEvent::kQuery);
        QCOMPARE(devices.size(), 1);
        const DeviceIteminfo *device = devices.first();
        QCOMPARE(device->m_name, mode == 0 ? QStringLiteral("local") : QStringLiteral("cloud"));
        QCOMPARE(device->m_user, QStringLiteral("admin"));
        QCOMPARE(device->m_password, QStringLiteral("devpass1"));
        QCOMPARE(device->m_agreementType, DeviceIteminfo::getBrandText(device->m_factoryType));
        if (mode == 0) {
            QCOMPARE(device->m_agreementType, getLangText(569));
            QCOMPARE(device->m_cloudId, QStringLiteral("abc123"));
        }
        qDeleteAll(devices);
    }
}

void tst_devicetable::updateForms_data()
{
    QTest::addColumn<QString>("p2pId");
    QTest::addColumn<int>("factoryType");
    QTest::addColumn<QString>("expectedRow"); // P2PID, DeviceID, GroupID
    QTest::newRow("plain") << QString() << 0 << "NULL|NULL|99";
    QTest::newRow("P2P") << "P2P-1" << 0 << "P2P-1|dev-id|5";
    QTest::newRow("ONVIF loses its P2P id") << "P2P-1" << 3 << "|dev-id|5";
}

void tst_devicetable::updateForms()
{
    QFETCH(QString, p2pId);
    QFETCH(int, factoryType);
    QFETCH(QString, expectedRow);
    auto d = makeDevice(QStringLiteral("dev"), 0);
    d->device.m_groupId = 5;
    bool added = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { added = zqEquipmentTable::addDeviceInJob(d->device, db); });
    QVERIFY(added);
    d->device.m_p2pId = p2pId;
    d->device.m_hasP2pId = !p2pId.isEmpty();
    d->device.m_deviceId = QStringLiteral("dev-id");
    d->device.m_factoryType = factoryType;
    d->device.m_groupId = 99;
    d->device.m_name = QStringLiteral("renamed");
    QVERIFY(zqEquipmentTable().updateDevice(d->device));
    QCOMPARE(one(QStringLiteral("SELECT ifnull(P2PID, 'NULL') || '|' || ifnull(DeviceID, 'NULL') || '|' || GroupID FROM TDevice")),
             expectedRow);
    QCOMPARE(one(QStringLiteral("SELECT Name FROM TDevice")), QStringLiteral("renamed"));
    if (factoryType == 3) {
        QVERIFY(d->device.m_p2pId.isEmpty());
        QVERIFY(!d->device.m_hasP2pId);
    }
}

void tst_devicetable::credentialsTooLongAreRefused()
{
    auto tooLong = makeDevice(QStringLiteral("long"), 1, QString(33, QLatin1Char('p')));
    tooLong->device.m_groupId = 1;
    zqDeviceAddItems items;
    items[0] = tooLong->entry();
    Receiver receiver;
    zqEquipmentTable().addDeviceItem(&items, &receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QVERIFY(!receiver.events.first().success());
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TDevice")), QStringLiteral("0"));

    auto fine = makeDevice(QStringLiteral("fine"), 0);
    bool added = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { added = zqEquipmentTable::addDeviceInJob(fine->device, db); });
    QVERIFY(added);
    const QString stored = one(QStringLiteral("SELECT Password FROM TDevice"));
    fine->device.m_password = QString(33, QLatin1Char('p'));
    QVERIFY(!zqEquipmentTable().updateDevice(fine->device));
    QCOMPARE(one(QStringLiteral("SELECT Password FROM TDevice")), stored);
}

void tst_devicetable::deleteReportsFailedChannelDelete()
{
    auto d = makeDevice(QStringLiteral("gone"), 2);
    d->group.m_parentId = 1;
    zqDeviceAddItems items;
    items[0] = d->entry();
    Receiver receiver;
    zqEquipmentTable().addDeviceItem(&items, &receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("CREATE TEMP TRIGGER keep BEFORE DELETE ON TGroupChannel WHEN OLD.NO = 1 "
                                                          "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    QList<quint64> channelIds;
    for (const auto &channel : d->channels)
        channelIds << channel->m_id;
    zqEquipmentTable().deleteDevice({d->group.m_id}, {quint64(d->device.m_id)}, channelIds, &receiver, {42});
    ZQ_TRY_COMPARE(receiver.events.size(), 2);
    const QDataBaseEvent &event = receiver.events.last();
    QCOMPARE(event.operation(), zqDbEvent::kDelete);
    QVERIFY(!event.success());
    QCOMPARE(event.list(), QList<qint64>{42});
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TDevice")), QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TGroup WHERE ID = %1").arg(d->group.m_id)), QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TGroupChannel")), QStringLiteral("1"));
}

void tst_devicetable::checkTableOfAnOlderFile()
{
    for (const char *sql : {"DROP TABLE TDevice",
                            "CREATE TABLE TDevice(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Address TEXT, DeviceID TEXT, "
                            "IDType INTEGER, Port INTEGER, User TEXT, Password TEXT, ChannelNum INTEGER, IsVirtualDevice BOOL, "
                            "FactoryType INTEGER, encode INTEGER, AgreementType TEXT, EquipmentType TEXT, LoginType INTEGER, "
                            "P2PID TEXT, GroupID INTEGER, SupportFaceOP BOOL)",
                            "INSERT INTO TDevice(Name) VALUES('old')"})
        QVERIFY2(zqExec(QStringLiteral("base"), QString::fromLatin1(sql)), sql);
    for (int run = 0; run < 2; ++run) {
        bool ok = false;
        DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { ok = zqEquipmentTable::checkTable(db); });
        QVERIFY(ok);
    }
    QCOMPARE(one(QStringLiteral("SELECT AnalogNum || WebPort || ',' || MediaPort || EnableHttpCheck || DevType || LoginPortType "
                                "|| CheckSelPortType || AutoLogin || DeviceLoginModel || CloudRoute || IgnoreHddAlarm || "
                                "ifnull(Version, '-') FROM TDevice")),
             QStringLiteral("080,900010300000-"));
}

void tst_devicetable::legacyDevices()
{
    QVERIFY(zqOpenConnection(QStringLiteral("dovrel security"),
                             zqCopyTemplate(QStringLiteral("Local"), m_dir.path(), QStringLiteral("legacy.db"))));
    QVERIFY(zqExec(QStringLiteral("dovrel security"),
                   QStringLiteral("CREATE TABLE TDevice(ID INTEGER PRIMARY KEY, Address TEXT, DeviceID TEXT, IDType INTEGER, "
                                  "Port INTEGER, User TEXT, Password TEXT, ChannelNum INTEGER, Name TEXT, IsVirtualDevice BOOL, "
                                  "FactoryType INTEGER, encode INTEGER, AgreementType TEXT, EquipmentType TEXT, LoginType INTEGER, "
                                  "P2PID TEXT, GroupID INTEGER, SupportFaceOP BOOL, AnalogNum INTEGER)")));
    QVERIFY(zqExec(QStringLiteral("dovrel security"),
                   QStringLiteral("INSERT INTO TDevice(ID, Name, User, Password, GroupID, FactoryType) VALUES(31, 'old', ?, ?, 2, 1)"),
                   {encodeDeviceText(QStringLiteral("admin"), builtInPasswordKey()),
                    encodeDeviceText(QStringLiteral("oldpass1"), builtInPasswordKey())}));
    zqEquipmentTable table;
    QList<DeviceIteminfo *> devices;
    table.queryOldDevices(devices);
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.first()->m_password, QStringLiteral("oldpass1"));
    QCOMPARE(devices.first()->m_mediaPort, quint16(9000));
    QVERIFY(table.addOldDevices(devices, 17));
    QVERIFY(devices.isEmpty());
    QList<DeviceIteminfo *> read;
    Receiver receiver;
    table.queryDevices(&read, &receiver, 0);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first()->m_id, qint64(31));
    QCOMPARE(read.first()->m_groupId, quint64(17));
    QCOMPARE(read.first()->m_password, QStringLiteral("oldpass1"));
    qDeleteAll(read);
}

ZQ_TEST_MAIN(tst_devicetable)
#include "tst_devicetable.moc"
