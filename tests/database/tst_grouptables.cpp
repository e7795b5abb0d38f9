#include "databasewrap.h"
#include "hybridobjectconfigtable.h"
#include "qdatabaseevent.h"
#include "zqchannelalarm.h"
#include "zqchanneldata.h"
#include "zqdbeventreceiver.h"
#include "zqdbtestutil.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

namespace {

// Keeps the result events it receives.
using Receiver = zqDbEventReceiver;

// Makes a statement on a table fail while a condition holds, for the failure cases.
bool refuse(const QString &table, const QString &when, const QString &action = QStringLiteral("INSERT"))
{
    return zqExec(QStringLiteral("base"),
                  QStringLiteral("CREATE TEMP TRIGGER refuse_%1_%2 BEFORE %2 ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                      .arg(table, action, when));
}

} // namespace

// TGroup and TGroupChannel, with the alarm and scene configurations that follow the channels.
class tst_grouptables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void groupsAddUpdateQuery();
    void groupWritesFail_data();
    void groupWritesFail();
    void repairOfAnOlderFile();
    void cloudRootsAreMadeOnce();
    void legacyGroups();
    void channelsAddAndQuery();
    void channelsAddWithOneFailing();
    void channelsInJob();
    void channelDeleteTakesItsConfigurations();
    void channelCheckFillsDefaults();
    void withoutLocalDatabase();

private:
    QTemporaryDir m_dir;
};

void tst_grouptables::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_grouptables::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_grouptables::cleanup() { g_useLocalDb = true; }

void tst_grouptables::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_grouptables::groupsAddUpdateQuery()
{
    zqgrouptable table;
    zqgroupdata local;
    local.setName(QStringLiteral("Hall"));
    local.m_parentId = 1;
    QVERIFY(table.addGroup(local));
    QCOMPARE(local.m_id, quint64(3));
    zqgroupdata cloud;
    cloud.setName(QStringLiteral("Shared"));
    cloud.m_groupLoginModel = 2;
    cloud.m_groupType = 13;
    cloud.m_cloudGroupId = 77;
    QVERIFY(table.addGroup(cloud));
    local.setName(QStringLiteral("Hall 2"));
    QVERIFY(table.updateGroup(local));

    for (int mode : {0, 2}) {
        QMap<quint64, zqgroupdata *> groups;
        Receiver receiver;
        table.queryGroups(&groups, &receiver, mode);
        ZQ_TRY_COMPARE(receiver.events.size(), 1);
        QCOMPARE(int(receiver.events.first().type()), zqDbEvent::kGroups);
        QCOMPARE(receiver.events.first().operation(), zqDbEvent::kQuery);
        QVERIFY(receiver.events.first().success());
        if (mode == 0) {
            QCOMPARE(groups.keys(), (QList<quint64>{1, 2, 3}));
            QCOMPARE(groups.value(3)->getName(), QStringLiteral("Hall 2"));
            QCOMPARE(groups.value(2)->m_groupType, 10);
        } else {
            QCOMPARE(groups.size(), 1);
            QCOMPARE(groups.first()->m_cloudGroupId, 77u);
        }
        qDeleteAll(groups);
    }
    QVERIFY(table.deleteGroup(3));
    ZQ_TRY_COMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroup WHERE ID = 3")),
                 QVariantList{0});
}

void tst_grouptables::groupWritesFail_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("add") << "add";
    QTest::newRow("add in job") << "addInJob";
    QTest::newRow("update") << "update";
    QTest::newRow("delete in job, second of three") << "deleteInJob";
}

void tst_grouptables::groupWritesFail()
{
    QFETCH(QString, operation);
    zqgrouptable table;
    zqgroupdata group;
    group.setName(QStringLiteral("bad"));
    if (operation == QLatin1String("add")) {
        QVERIFY(refuse(QStringLiteral("TGroup"), QStringLiteral("NEW.Name = 'bad'")));
        QVERIFY(!table.addGroup(group));
        QCOMPARE(group.m_id, quint64(0));
    } else if (operation == QLatin1String("addInJob")) {
        QVERIFY(refuse(QStringLiteral("TGroup"), QStringLiteral("NEW.Name = 'bad'")));
        bool ok = true;
        DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { ok = zqgrouptable::addGroupInJob(group, db); });
        QVERIFY(!ok);
        QVERIFY(zqgrouptable::addGroupInJob(group, nullptr));
    } else if (operation == QLatin1String("update")) {
        group.setName(QStringLiteral("fine"));
        QVERIFY(table.addGroup(group));
        QVERIFY(refuse(QStringLiteral("TGroup"), QStringLiteral("NEW.Name = 'bad'"), QStringLiteral("UPDATE")));
        group.setName(QStringLiteral("bad"));
        QVERIFY(!table.updateGroup(group));
    } else {
        QList<quint64> ids;
        for (int i = 0; i < 3; ++i) {
            zqgroupdata g;
            g.setName(QStringLiteral("g%1").arg(i));
            QVERIFY(table.addGroup(g));
            ids << g.m_id;
        }
        QVERIFY(refuse(QStringLiteral("TGroup"), QStringLiteral("OLD.Name = 'g1'"), QStringLiteral("DELETE")));
        bool ok = true;
        DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { ok = zqgrouptable::deleteGroupsInJob(ids, db); });
        QVERIFY(!ok);
        QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Name FROM TGroup WHERE ID > 2")),
                 QVariantList{QStringLiteral("g1")});
    }
}

void tst_grouptables::repairOfAnOlderFile()
{
    for (const char *sql : {"DROP TABLE TGroup", "CREATE TABLE TGroup(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, parentID INTEGER)",
                            "INSERT INTO TGroup(ID, Name, parentID) VALUES(1, 'root', 0)",
                            "INSERT INTO TGroup(ID, Name, parentID) VALUES(5, 'five', 1)"})
        QVERIFY2(zqExec(QStringLiteral("base"), QString::fromLatin1(sql)), sql);
    bool ok = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { ok = zqgrouptable::repairGrpObjTable(db); });
    QVERIFY(ok);
    QCOMPARE(zqQueryColumn(QStringLiteral("base"),
                           QStringLiteral("SELECT ID || ':' || Name || ':' || GroupType || ':' || GroupLoginModel || ':' || "
                                          "ifnull(CloudGroupID, 0) FROM TGroup ORDER BY ID")),
             (QVariantList{"1:root:1:0:0", "5:five:1:0:0", "6:customgroup:10:0:0", "7:mixcloudgroup:11:0:0",
                           "8:purecloudgroup:11:2:0"}));
    QCOMPARE(g_mixCloudGroupId, qint64(7));
    QCOMPARE(g_pureCloudGroupId, qint64(8));
}

void tst_grouptables::cloudRootsAreMadeOnce()
{
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("UPDATE TGroup SET GroupType = 1 WHERE ID = 2")));
    for (int run = 0; run < 2; ++run) {
        bool ok = false;
        DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { ok = zqgrouptable::repairGrpObjTable(db); });
        QVERIFY(ok);
    }
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroup WHERE GroupType = 11")),
             QVariantList{2});
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT GroupType FROM TGroup WHERE ID = 2")), QVariantList{10});
}

void tst_grouptables::legacyGroups()
{
    QVERIFY(zqOpenConnection(QStringLiteral("dovrel security"),
                             zqCopyTemplate(QStringLiteral("Local"), m_dir.path(), QStringLiteral("legacy.db"))));
    QVERIFY(zqExec(QStringLiteral("dovrel security"), QStringLiteral("CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT, parentID INTEGER)")));
    for (int id : {1, 2, 5})
        QVERIFY(zqExec(QStringLiteral("dovrel security"), QStringLiteral("INSERT INTO TGroup VALUES(?, ?, 1)"),
                       {id, QStringLiteral("old%1").arg(id)}));
    zqgrouptable table;
    QList<zqgroupdata *> groups;
    int maxId = 0;
    table.queryOldGroups(groups, maxId);
    QCOMPARE(groups.size(), 3);
    QCOMPARE(maxId, 6);
    for (const zqgroupdata *group : qAsConst(groups))
        QCOMPARE(group->m_groupType, 10);
    QVERIFY(table.addOldGroups(groups, maxId));
    QVERIFY(groups.isEmpty());
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT ID || ':' || Name FROM TGroup WHERE ID > 2 ORDER BY ID")),
             (QVariantList{"5:old5", "6:old2"}));
}

void tst_grouptables::channelsAddAndQuery()
{
    zqgroupchtable table;
    QList<zqchanneldata *> added;
    for (int no = 0; no < 2; ++no) {
        auto *channel = new zqchanneldata;
        channel->setName(QStringLiteral("Camera %1").arg(no + 1));
        channel->m_groupId = 4;
        channel->m_deviceId = 7;
        channel->m_channelNo = quint64(no);
        channel->m_streamType = 1;
        added << channel;
    }
    Receiver receiver;
    table.addChannels(added, &receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QVERIFY(receiver.events.first().success());
    QCOMPARE(receiver.events.first().operation(), zqDbEvent::kAdd);
    QCOMPARE(receiver.events.first().text(), QStringLiteral("4"));
    QVERIFY(added.at(0)->m_id != 0 && added.at(1)->m_id != 0);
    added.at(1)->m_previewFishEyeMode = 3;
    QVERIFY(table.updateChannel(*added.at(1)));
    qDeleteAll(added);

    QMap<quint64, zqchanneldata *> channels;
    QMap<quint64, QMap<quint64, zqchanneldata *>> devices;
    table.queryChannels(&channels, &devices, &receiver, 0);
    ZQ_TRY_COMPARE(receiver.events.size(), 2);
    QCOMPARE(receiver.events.last().operation(), zqDbEvent::kQuery);
    QCOMPARE(channels.size(), 2);
    QCOMPARE(devices.value(7).keys(), (QList<quint64>{0, 1}));
    QCOMPARE(devices.value(7).value(1)->m_previewFishEyeMode, 3);
    QCOMPARE(devices.value(7).value(0)->m_playBackEyeMode, 41);
    QCOMPARE(devices.value(7).value(0)->getName(), QStringLiteral("Camera 1"));
    qDeleteAll(channels);

    QMap<quint64, zqchanneldata *> none;
    QMap<quint64, QMap<quint64, zqchanneldata *>> noDevices;
    table.queryChannels(&none, &noDevices, &receiver, 2);
    ZQ_TRY_COMPARE(receiver.events.size(), 3);
    QVERIFY(none.isEmpty());
}

void tst_grouptables::channelsAddWithOneFailing()
{
    QVERIFY(refuse(QStringLiteral("TGroupChannel"), QStringLiteral("NEW.Name = 'bad'")));
    QList<zqchanneldata *> added;
    for (const char *name : {"a", "bad", "c"}) {
        auto *channel = new zqchanneldata;
        channel->setName(QLatin1String(name));
        channel->m_groupId = 9;
        added << channel;
    }
    Receiver receiver;
    zqgroupchtable().addChannels(added, &receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QVERIFY(!receiver.events.first().success());
    QCOMPARE(receiver.events.first().text(), QStringLiteral("9"));
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Name FROM TGroupChannel ORDER BY ID")),
             (QVariantList{"a", "c"}));
    qDeleteAll(added);
}

void tst_grouptables::channelsInJob()
{
    zqchanneldata channel;
    QVERIFY(!zqgroupchtable::addChannelInJob(channel, nullptr));
    QVERIFY(zqgroupchtable::addChannelsInJob(1, 2, nullptr, {&channel}));
    QVERIFY(zqgroupchtable::deleteChannelsInJob({1}, nullptr));
    bool ok = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql(
        [&](zqdatabase *db) { ok = zqgroupchtable::addChannelsInJob(12, 34, db, {&channel}); });
    QVERIFY(ok);
    QCOMPARE(channel.m_deviceId, quint64(12));
    QCOMPARE(channel.m_groupId, quint64(34));
    QVERIFY(channel.m_id != 0);
}

void tst_grouptables::channelDeleteTakesItsConfigurations()
{
    zqchanneldata channel;
    channel.m_deviceId = 3;
    QVERIFY(zqgroupchtable().addChannel(channel));
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->sendSql([&](zqdatabase *db) {
        zqchannelalarm::collectDeviceConfigs(db, {&channel});
        HybridObjectConfigTable::addSceneConfigs(db, {&channel});
    });
    const QString alarms = QStringLiteral("SELECT count(*) FROM TChannelAlarmConfig WHERE isChannel = 1");
    const QString scenes = QStringLiteral("SELECT count(*) FROM HybridObjectChannelConfig");
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), alarms), QVariantList{1});
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), scenes), QVariantList{2});
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), QStringLiteral("SELECT count(*) FROM HybridObjectDeviceConfig")),
             QVariantList{2});
    // Even when the row itself cannot go, its configurations do.
    QVERIFY(refuse(QStringLiteral("TGroupChannel"), QStringLiteral("1"), QStringLiteral("DELETE")));
    QVERIFY(zqgroupchtable().deleteChannel(channel.m_id));
    ZQ_TRY_COMPARE(zqQueryColumn(QStringLiteral("Alarm"), alarms), QVariantList{0});
    ZQ_TRY_COMPARE(zqQueryColumn(QStringLiteral("Alarm"), scenes), QVariantList{0});
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroupChannel")), QVariantList{1});
}

void tst_grouptables::channelCheckFillsDefaults()
{
    for (const char *sql : {"DROP TABLE TGroupChannel",
                            "CREATE TABLE TGroupChannel(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, GroupID INTEGER, "
                            "DeviceID INTEGER, NO INTEGER, StreamType INTEGER, Reserve2 INTEGER)",
                            "INSERT INTO TGroupChannel(Name) VALUES('old')"})
        QVERIFY2(zqExec(QStringLiteral("base"), QString::fromLatin1(sql)), sql);
    bool ok = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { ok = zqgroupchtable::checkTable(db); });
    QVERIFY(ok);
    QCOMPARE(zqQueryColumn(QStringLiteral("base"),
                           QStringLiteral("SELECT PreviewFishEyeMode || PlayBackEyeMode || LocalPlayBackEyeMode || "
                                          "ChannelLoginModel FROM TGroupChannel")),
             QVariantList{"4141410"});
}

void tst_grouptables::withoutLocalDatabase()
{
    g_useLocalDb = false;
    zqgroupdata group;
    QVERIFY(zqgrouptable().addGroup(group));
    QCOMPARE(group.m_id, quint64(0));
    zqchanneldata channel;
    QVERIFY(zqgroupchtable().addChannel(channel));
    QCOMPARE(channel.m_id, quint64(0));
    QVERIFY(zqgroupchtable().updateChannel(channel));
    Receiver receiver;
    QMap<quint64, zqgroupdata *> groups;
    zqgrouptable().queryGroups(&groups, &receiver, 0);
    zqgroupchtable().addChannels({&channel}, &receiver);
    QTest::qWait(100);
    QVERIFY(receiver.events.isEmpty());
    QVERIFY(groups.isEmpty());
}

ZQ_TEST_MAIN(tst_grouptables)
#include "tst_grouptables.moc"
