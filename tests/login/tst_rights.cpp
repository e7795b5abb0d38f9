#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqchannelrighttable.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdbtestutil.h"
#include "zqdevparamwrap.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqrightsmodel.h"
#include "zqtesthome.h"
#include "zqtreenodehost.h"
#include "zqusertable.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QString one(const QString &sql) { return zqQueryColumn(QStringLiteral("base"), sql).value(0).toString(); }

// The device tree as far as the rights ask it.
class FakeTree : public zqCurUserRight::TreeLookup
{
public:
    QMap<quint64, zqgroupdata *> groups;
    QList<zqchanneldata *> own;
    zqgroupdata *findGroupById(quint64 id) const override { return groups.value(id); }
    QList<zqchanneldata *> ownChannels() const override { return own; }
};

// What the channel nodes ask of their tree: one device and the groups, installed while it lives.
class NodeHost : public zqtreenodehost
{
public:
    NodeHost() { install(this); }
    ~NodeHost() override { uninstall(this); }
    DeviceIteminfo *device = nullptr;
    QMap<quint64, zqgroupdata *> groups;
    DeviceIteminfo *deviceById(quint64 id) const override
    {
        return device && quint64(device->m_id) == id ? device : nullptr;
    }
    zqgroupdata *findGroupById(quint64 id) const override { return groups.value(id); }
};

std::shared_ptr<zquser> makeUser(int type, quint64 rightId)
{
    auto user = std::make_shared<zquser>();
    user->id = 10;
    user->name = QStringLiteral("someone");
    user->type = type;
    user->rightId = rightId;
    return user;
}

} // namespace

// Rights groups, channel rights and the rights of the logged-in user.
class tst_rights : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void missingTableIsMadeWithTheBuiltInGroup();
    void addAlwaysMakesANewRow();
    void deletingNeverWidensRights_data();
    void deletingNeverWidensRights();
    void deleteCheckedKeepsGroupsWithUsers();
    void headerCheckState_data();
    void headerCheckState();
    void description();
    void channelRightsUpgradeRebuildsTheTable();
    void duplicateChannelRightKeepsTheFirst();
    void groupRights_data();
    void groupRights();
    void channelRights_data();
    void channelRights();
    void rowsOfNewChannelsReachTheUser();

private:
    qint64 addGroup(quint64 bits);
    QTemporaryDir m_dir;
};

void tst_rights::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_rights::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_rights::cleanup()
{
    g_loginMode = 0;
    zqCurrentUser::clear();
    zqCurUserRight::setTreeLookup(nullptr);
}

void tst_rights::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

qint64 tst_rights::addGroup(quint64 bits)
{
    TNRight right;
    right.name = QStringLiteral("group");
    right.right = bits;
    return zqrighttable().addRight(right) ? right.id : 0;
}

void tst_rights::missingTableIsMadeWithTheBuiltInGroup()
{
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TABLE TChannelRight")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TABLE TRight")));
    zqrightsmodel model;
    model.reload();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.rightAt(0)->id, qint64(1));
    QCOMPARE(model.rightAt(0)->right, quint64(4294967295));
    QCOMPARE(model.data(model.index(0, 2)).toString(), getLangText(3231));
    QVERIFY(!model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
    QCOMPARE(one(QStringLiteral("SELECT ifnull(Name, 'null') FROM TRight")), QStringLiteral("null"));
}

void tst_rights::addAlwaysMakesANewRow()
{
    TNRight right;
    right.id = 1;
    right.name = QStringLiteral("copy");
    QVERIFY(zqrighttable().addRight(right));
    QCOMPARE(right.id, qint64(2));
    right.name = QStringLiteral("renamed");
    QVERIFY(zqrighttable().updateRight(right));
    QCOMPARE(one(QStringLiteral("SELECT Name FROM TRight WHERE ID = 2")), QStringLiteral("renamed"));
}

void tst_rights::deletingNeverWidensRights_data()
{
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<bool>("withUser");
    QTest::addColumn<int>("result");
    QTest::newRow("built-in group") << true << false << int(zqrighttable::Refused);
    QTest::newRow("group with an account") << false << true << int(zqrighttable::HasUsers);
    QTest::newRow("group without accounts") << false << false << int(zqrighttable::Deleted);
}

void tst_rights::deletingNeverWidensRights()
{
    QFETCH(bool, builtIn);
    QFETCH(bool, withUser);
    QFETCH(int, result);
    const qint64 group = builtIn ? 1 : addGroup(1u << 4);
    if (withUser) {
        zquser user;
        user.name = QStringLiteral("member");
        user.password = zqCredentials::hashSecret(QStringLiteral("password1"));
        user.rightId = quint64(group);
        QVERIFY(zqusertable().addUser(user));
    }
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("INSERT INTO TChannelRight VALUES(?, 5, 1, 1)"), {group}));
    zqrightsmodel model;
    model.reload();
    const int row = builtIn ? 0 : 1;
    QCOMPARE(int(model.deleteRow(row)), result);
    const bool gone = result == zqrighttable::Deleted;
    QCOMPARE(model.rowCount(), gone ? 1 : 2 - (builtIn ? 1 : 0));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TChannelRight WHERE RightID = %1").arg(group)), gone ? "0" : "1");
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TUser WHERE RightID = 1")), QStringLiteral("0"));
}

void tst_rights::deleteCheckedKeepsGroupsWithUsers()
{
    const qint64 used = addGroup(0);
    addGroup(0);
    zquser user;
    user.name = QStringLiteral("member");
    user.password = zqCredentials::hashSecret(QStringLiteral("password1"));
    user.rightId = quint64(used);
    QVERIFY(zqusertable().addUser(user));
    zqrightsmodel model;
    model.reload();
    model.onCheckStateChange(Qt::Checked);
    QCOMPARE(model.rightAt(0)->checkState, 0);
    QCOMPARE(model.deleteChecked(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rightAt(1)->id, used);
}

void tst_rights::headerCheckState_data()
{
    QTest::addColumn<QList<int>>("checkedRows");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << QList<int>{} << int(Qt::Unchecked);
    QTest::newRow("some") << QList<int>{1} << int(Qt::PartiallyChecked);
    QTest::newRow("all but the built-in") << QList<int>{1, 2} << int(Qt::Checked);
}

void tst_rights::headerCheckState()
{
    QFETCH(QList<int>, checkedRows);
    QFETCH(int, expected);
    addGroup(0);
    addGroup(0);
    zqrightsmodel model;
    model.reload();
    QSignalSpy spy(&model, &zqrightsmodel::checkStateToHeaderView);
    QVERIFY(model.setData(model.index(1, 0), 0, Qt::CheckStateRole));
    for (int row : checkedRows)
        QVERIFY(model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(spy.last().first().value<Qt::CheckState>(), Qt::CheckState(expected));
    QVERIFY(!model.setData(model.index(1, 0), Qt::Checked, Qt::DisplayRole));
}

void tst_rights::description()
{
    TNRight right;
    right.right = (1u << 0) | (1u << 4) | (1u << 15) | (quint64(1) << 40);
    QCOMPARE(zqrightsmodel::describeRight(right), getLangText(1529) + QStringLiteral("; ") + getLangText(843));
    right.right = 1u << 20;
    QCOMPARE(zqrightsmodel::describeRight(right), QString());
}

void tst_rights::channelRightsUpgradeRebuildsTheTable()
{
    for (const char *sql : {"DROP TABLE TChannelRight", "CREATE TABLE TChannelRight(UserID INTEGER, GroupChannelID INTEGER)",
                            "INSERT INTO TChannelRight VALUES(3, 8)"})
        QVERIFY2(zqExec(QStringLiteral("base"), QString::fromLatin1(sql)), sql);
    for (int run = 0; run < 2; ++run) {
        bool ok = false;
        DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { ok = zqChannelRightTable::checkTable(db); });
        QVERIFY(ok);
    }
    QStringList columns;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) {
        if (db && db->exec(QStringLiteral("PRAGMA table_info(TChannelRight)"))) {
            while (db->getQuery().next())
                columns << db->getQuery().value(1).toString();
        }
    });
    QCOMPARE(columns, (QStringList{"RightID", "GroupChannelID", "DeviceID", "ChRights"}));
    QCOMPARE(one(QStringLiteral("SELECT GroupChannelID FROM TChannelRight")), QStringLiteral("8"));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'unique_RightID_GroupChannelID'")),
             QStringLiteral("1"));
}

void tst_rights::duplicateChannelRightKeepsTheFirst()
{
    zqChannelRight right;
    right.rightId = 1;
    right.groupChannelId = 4;
    right.rights = 3;
    zqChannelRightTable table;
    table.addRights({{4, right}});
    right.rights = 7;
    table.addRights({{4, right}});
    QCOMPARE(table.queryByRight(1).value(4).rights, quint64(3));
    right.rights = 1;
    table.updateRights({{4, right}});
    QCOMPARE(table.queryByRightForModel(1).first().rights, quint64(1));
    QCOMPARE(table.queryByRightForModel(1).first().rightId, quint64(1));
    QVERIFY(table.deleteByRight(1));
    QVERIFY(table.queryByRight(1).isEmpty());
}

void tst_rights::groupRights_data()
{
    QTest::addColumn<int>("type");     // -1: no user
    QTest::addColumn<int>("group");    // 0: a group that does not exist, 1: built-in, 2: a group with bit 4 only
    QTest::addColumn<QList<int>>("granted");
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    QTest::newRow("nobody logged in") << -1 << 2 << QList<int>{};
    QTest::newRow("administrator") << 0 << 2 << all;
    QTest::newRow("built-in group") << 1 << 1 << all;
    QTest::newRow("group with bit 4") << 1 << 2 << QList<int>{4};
    QTest::newRow("deleted group") << 1 << 0 << QList<int>{};
}

void tst_rights::groupRights()
{
    QFETCH(int, type);
    QFETCH(int, group);
    QFETCH(QList<int>, granted);
    const qint64 bit4 = addGroup(1u << 4);
    zqrightsmodel model;
    model.reload();
    const quint64 rightId = group == 2 ? quint64(bit4) : group == 1 ? 1 : 99;
    zqCurUserRight rights(type < 0 ? nullptr : makeUser(type, rightId), &model);
    for (int bit = 0; bit < 15; ++bit)
        QCOMPARE(rights.hasRight(bit), granted.contains(bit));
    QVERIFY(!rights.hasRight(15));
    QCOMPARE(rights.hasAllRights(), granted.size() == 15);
    QVERIFY(!zqCurUserRight::currentHasRight(4)); // nobody is the logged-in user here
}

void tst_rights::channelRights_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("check");
    QTest::addColumn<bool>("granted");
    // Settings: "own" ordinary user with channel bits 0 and 4 on the channel; "bare" ordinary user without a row;
    // "group1" built-in group without rows; "admin".
    QTest::newRow("own bit set") << "own" << "preview" << true;
    QTest::newRow("own bit clear") << "own" << "ptz" << false;
    QTest::newRow("no row") << "bare" << "preview" << false;
    QTest::newRow("built-in group without rows") << "group1" << "search" << true;
    QTest::newRow("single device, no device permission") << "own single" << "preview" << false;
    QTest::newRow("single device, permitted channel") << "own single permitted" << "preview" << true;
    QTest::newRow("single device, snapshot") << "bare single" << "capture" << true;
    QTest::newRow("cloud mode, download") << "bare cloud" << "backup" << true;
    QTest::newRow("cloud device shared without live view") << "admin shared0" << "preview" << false;
    QTest::newRow("cloud device shared with live view") << "bare shared1" << "preview" << true;
    QTest::newRow("device in a cloud group") << "bare cloudgroup" << "record" << true;
    QTest::newRow("api device, live view") << "admin single api" << "preview" << true;
    QTest::newRow("api device, download") << "admin single api" << "backup" << false;
    QTest::newRow("channel 40 uses bit 8 of the first extension word") << "admin single ch40" << "playback" << true;
    QTest::newRow("http device passes the device step") << "admin single http" << "ptz" << true;
    QTest::newRow("custom group copy of the own channel") << "own custom" << "preview" << true;
    QTest::newRow("custom group copy without own channel") << "own orphan" << "preview" << false;
    QTest::newRow("null item") << "admin null" << "preview" << false;
}

void tst_rights::channelRights()
{
    QFETCH(QString, setting);
    QFETCH(QString, check);
    QFETCH(bool, granted);
    const QStringList words = setting.split(QLatin1Char(' '));
    const qint64 group = addGroup(0);
    zqChannelRight row;
    row.rightId = quint64(group);
    row.groupChannelId = 5;
    row.deviceId = 1;
    row.setBit(zqChannelRight::Preview, true);
    row.setBit(zqChannelRight::Playback, true);
    zqChannelRightTable().addRights({{5, row}});
    zqrightsmodel model;
    model.reload();

    std::shared_ptr<zquser> user;
    if (words.contains(QStringLiteral("own")) || words.contains(QStringLiteral("bare")))
        user = makeUser(1, words.contains(QStringLiteral("own")) ? quint64(group) : 77);
    else if (words.contains(QStringLiteral("group1")))
        user = makeUser(1, 1);
    else
        user = makeUser(0, 1);

    DeviceIteminfo device;
    device.m_id = 1;
    device.m_groupId = 30;
    device.m_protocol = DeviceIteminfo::ProtocolMedia;
    device.m_nConnStatus = words.contains(QStringLiteral("single")) ? 1 : -1;
    zqdevparamwrap abilities;
    NodeHost host;
    host.device = &device;
    zqchanneldata channel;
    channel.m_id = 5;
    channel.m_deviceId = 1;
    channel.m_channelNo = words.contains(QStringLiteral("ch40")) ? 40 : 2;
    if (words.contains(QStringLiteral("single")))
        g_loginMode = 1;
    if (words.contains(QStringLiteral("cloud")))
        g_loginMode = 2;
    if (words.contains(QStringLiteral("permitted"))) {
        device.m_permission.enabled[DeviceIteminfo::PermissionPreview] = true;
        device.m_permission.mask[DeviceIteminfo::PermissionPreview] = 1u << 2;
    }
    if (words.contains(QStringLiteral("ch40"))) {
        device.m_permission.enabled[DeviceIteminfo::PermissionPlayback] = true;
        device.m_permission.extension[DeviceIteminfo::PermissionPlayback] = {1u << 8};
    }
    if (words.contains(QStringLiteral("http")))
        device.m_protocol = DeviceIteminfo::ProtocolHttp;
    if (words.contains(QStringLiteral("api"))) {
        abilities.init(3, QJsonObject{{"ChannelNum", 41}}, 0, true);
        device.setParamWrap(&abilities);
    }
    if (words.contains(QStringLiteral("shared0")) || words.contains(QStringLiteral("shared1"))) {
        device.m_factoryType = DeviceIteminfo::kCloudSdk;
        abilities.init(3, QJsonObject{{"ChannelNum", 41}}, DeviceIteminfo::kCloudSdk, true);
        abilities.parseChannelRights(
            QJsonObject{{"right", QJsonObject{{"UserRight", words.contains(QStringLiteral("shared1")) ? 1 : 0}}}});
        device.setParamWrap(&abilities);
    }
    FakeTree tree;
    zqgroupdata cloudGroup;
    cloudGroup.m_cloudGroupId = words.contains(QStringLiteral("cloudgroup")) ? 12 : 0;
    tree.groups.insert(30, &cloudGroup);
    tree.own << &channel;
    zqCurUserRight::setTreeLookup(&tree);
    zqgroupdata custom;
    custom.m_id = 31;
    custom.m_groupType = zqgroupdata::CustomGroup;
    host.groups.insert(custom.m_id, &custom);
    zqchanneldata copy;
    copy.m_id = 900;
    copy.m_deviceId = channel.m_deviceId;
    copy.m_groupId = custom.m_id;
    copy.m_channelNo = words.contains(QStringLiteral("orphan")) ? 3 : channel.m_channelNo;
    const zqchanneldata *item = &channel;
    if (words.contains(QStringLiteral("custom")) || words.contains(QStringLiteral("orphan")))
        item = &copy;
    if (words.contains(QStringLiteral("null")))
        item = nullptr;

    zqCurUserRight rights(user, &model);
    const QMap<QString, std::function<bool(const zqchanneldata *)>> checks{
        {QStringLiteral("preview"), [&](const zqchanneldata *c) { return rights.hasPreviewRight(c); }},
        {QStringLiteral("ptz"), [&](const zqchanneldata *c) { return rights.hasPtzRight(c); }},
        {QStringLiteral("capture"), [&](const zqchanneldata *c) { return rights.hasCaptureRight(c); }},
        {QStringLiteral("record"), [&](const zqchanneldata *c) { return rights.hasRecordRight(c); }},
        {QStringLiteral("playback"), [&](const zqchanneldata *c) { return rights.hasPlaybackRight(c); }},
        {QStringLiteral("backup"), [&](const zqchanneldata *c) { return rights.hasBackupRight(c); }},
        {QStringLiteral("search"), [&](const zqchanneldata *c) { return rights.hasSearchRight(c); }},
    };
    QCOMPARE(checks.value(check)(item), granted);
}

void tst_rights::rowsOfNewChannelsReachTheUser()
{
    const qint64 group = addGroup(0);
    zqrightsmodel model;
    model.reload();
    zqCurrentUser::setRightsModel(&model);
    zqCurrentUser::set(makeUser(1, quint64(group)));
    zqchanneldata channel;
    channel.m_id = 61;
    channel.m_deviceId = 2;
    QVERIFY(!zqCurrentUser::rights()->findChannelRight(&channel));
    zqChannelRightTable::addChannelToAllRights(&channel);
    ZQ_TRY_VERIFY(zqCurrentUser::rights()->findChannelRight(&channel));
    QCOMPARE(zqCurrentUser::rights()->findChannelRight(&channel)->rightId, quint64(group));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TChannelRight WHERE GroupChannelID = 61")), QStringLiteral("2"));
    // A new group made while this user is logged in leaves out the topology right it lacks.
    zqClientConfig::instance()->customer[CUSTOMER_FENNOX] = true;
    QVERIFY(!TNRight().hasRight(TNRight::kTopologyBit));
    zqCurrentUser::set(makeUser(0, 1));
    QVERIFY(TNRight().hasRight(TNRight::kTopologyBit));
    zqClientConfig::instance()->customer[CUSTOMER_FENNOX] = false;
    zqCurrentUser::setRightsModel(nullptr);
}

ZQ_TEST_MAIN(tst_rights)
#include "tst_rights.moc"
