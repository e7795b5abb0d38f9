// The shared device tree: node classes, roles, loading from a real database, lookups, the build of the roots
// and the updates a device drives.
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcurrentuser.h"
#include "zqdatabase.h"
#include "zqdbtestutil.h"
#include "zqequipmentmodel.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqtreemodel.h"
#include "zquser.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kNoCheckBox = QStringLiteral("UnShowCheckBox");

// What a channel asks of its tree, counted: channel rows written, rights granted or not.
class CountingHost : public zqtreenodehost
{
public:
    CountingHost() { install(this); }
    ~CountingHost() override { uninstall(this); }
    bool storeChannel(const zqchanneldata &) override
    {
        ++stored;
        return true;
    }
    int playingWindows(const zqchanneldata *, int viewType) const override { return viewType == playingView ? 1 : 0; }
    int stored = 0;
    int playingView = -1;
};

// A receiver of the database's result events.
class Receiver : public QObject
{
public:
    QList<int> events;

protected:
    void customEvent(QEvent *event) override { events << int(event->type()); }
};

zqgroupdata *makeGroup(quint64 id, quint64 parentId, const QString &name, int groupType = zqgroupdata::NewGroup)
{
    auto *group = new zqgroupdata;
    group->m_id = id;
    group->m_parentId = parentId;
    group->setName(name);
    group->m_groupType = groupType;
    return group;
}

zqchanneldata *makeChannel(quint64 id, quint64 deviceId, quint64 groupId, quint64 channelNo, const QString &name = {})
{
    auto *channel = new zqchanneldata;
    channel->m_id = id;
    channel->m_deviceId = deviceId;
    channel->m_groupId = groupId;
    channel->m_channelNo = channelNo;
    channel->m_sortKey = channelNo;
    channel->setName(name);
    return channel;
}

DeviceIteminfo *makeDevice(qint64 id, quint64 groupId, int devType = 0)
{
    auto *device = new DeviceIteminfo;
    device->m_id = id;
    device->m_groupId = groupId;
    device->m_name = QStringLiteral("Device %1").arg(id);
    device->m_devType = devType;
    return device;
}

// A tree by hand: root 1 with device groups 11 (device 1, channels 0 and 1, the first also in custom group 30)
// and 12 (a PoE switch, device 2), the custom root 2 with group 30.
struct HandTree
{
    zqEquipmentModel devices;
    zqtreemodel tree;
    zqgroupdata *root = nullptr;
    zqgroupdata *nvr = nullptr;
    zqgroupdata *poe = nullptr;
    zqgroupdata *custom = nullptr;
    zqgroupdata *favourites = nullptr;

    HandTree()
    {
        tree.setEquipmentModel(&devices);
        devices.insertDevice(makeDevice(1, 11), false);
        devices.insertDevice(makeDevice(2, 12, 7), false);
        root = makeGroup(zqtreemodel::kDeviceRootId, 0, QStringLiteral("root"));
        root->setType(zqitemdata::RootNode);
        tree.appendItem(root);
        nvr = makeGroup(11, 1, QStringLiteral("NVR"), zqgroupdata::DeviceGroup);
        tree.appendItem(nvr, root);
        tree.appendItem(makeChannel(101, 1, 11, 0, QStringLiteral("Door")), nvr);
        tree.appendItem(makeChannel(102, 1, 11, 2, QStringLiteral("Lobby")), nvr);
        poe = makeGroup(12, 1, QStringLiteral("Switch"), zqgroupdata::DeviceGroup);
        tree.appendItem(poe, root);
        tree.appendItem(makeChannel(201, 2, 12, 0), poe);
        custom = makeGroup(zqtreemodel::kCustomRootId, 0, QStringLiteral("custom"), 10);
        custom->setType(zqitemdata::CustomGroupRoot);
        tree.appendItem(custom);
        favourites = makeGroup(30, 2, QStringLiteral("Favourites"), zqgroupdata::CustomGroup);
        tree.appendItem(favourites, custom);
        tree.appendItem(makeChannel(301, 1, 30, 2, QStringLiteral("Lobby")), favourites);
    }
    zqchanneldata *channel(quint64 id) const { return tree.findChannelById(id, zqtreemodel::AnyChannelAnyDevice); }
};

} // namespace

class tst_treemodel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void captions_data();
    void captions();
    void insertPositions_data();
    void insertPositions();
    void previewStates();
    void previewTimerReportsOnce();
    void fishEyeStoredOnce();
    void iconsFollowRights();
    void nodeDeletionLeavesNoDanglingId();
    void rolesOfNodes();
    void lookups();
    void refreshIsCoalesced();
    void loadsAndBuildsFromTheDatabase();
    void channelsFollowTheirDevice();
    void offlineDeviceDropsSelections();
    void scheduleAndMap();
    void moveGroupToSameParentChangesNothing();
    void checkRoles();
    void importEntersTheTree();
    void insertsAndRemoves();
    void devicesLeaveTheTree();
    void writesAndRefusals();
    void drags_data();
    void drags();
    void refusedMovesAndNamesRestore();
    void checkLimits_data();
    void checkLimits();
    void oneGroupRoles_data();
    void oneGroupRoles();
    void smartPlaybackTakesOneChannel();
    void statisticsRoles_data();
    void statisticsRoles();
    void threeDeviceRoles_data();
    void threeDeviceRoles();
    void renamingThroughTheEditor();
    void listOperations();

private:
    QTemporaryDir m_dir;
};

void tst_treemodel::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    // One encrypted open for the whole program.
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    g_loginMode = kLocalLoginMode;
}

void tst_treemodel::cleanupTestCase()
{
    zqCurrentUser::clear();
    QVERIFY(zqCloseDatabases());
}

void tst_treemodel::captions_data()
{
    QTest::addColumn<quint64>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no name") << quint64(0) << QString() << QStringLiteral("CH1");
    QTest::newRow("named") << quint64(0) << QStringLiteral("Gate") << QStringLiteral("CH1_Gate");
    QTest::newRow("third") << quint64(2) << QStringLiteral("Lobby") << QStringLiteral("CH3_Lobby");
}

void tst_treemodel::captions()
{
    QFETCH(quint64, number);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    zqchanneldata channel;
    channel.m_channelNo = number;
    channel.setName(name);
    QCOMPARE(channel.getDefaultName(), caption);
}

void tst_treemodel::insertPositions_data()
{
    QTest::addColumn<bool>("channel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("group B between A and C") << false << QStringLiteral("B") << quint64(0) << 1;
    QTest::newRow("group D before the channels") << false << QStringLiteral("D") << quint64(0) << 2;
    QTest::newRow("channel 5 before 7") << true << QString() << quint64(5) << 3;
    QTest::newRow("channel 9 at the end") << true << QString() << quint64(9) << 4;
}

void tst_treemodel::insertPositions()
{
    QFETCH(bool, channel);
    QFETCH(QString, name);
    QFETCH(quint64, key);
    QFETCH(int, row);
    zqgroupdata parent;
    parent.addChild(makeGroup(1, 0, QStringLiteral("A")));
    parent.addChild(makeGroup(2, 0, QStringLiteral("C")));
    parent.addChild(makeChannel(1, 1, 0, 3));
    parent.addChild(makeChannel(2, 1, 0, 7));
    std::unique_ptr<zqitemdata> node;
    if (channel)
        node.reset(makeChannel(3, 1, 0, key));
    else
        node.reset(makeGroup(3, 0, name));
    QCOMPARE(parent.insertPosition(node.get()), row);
    QCOMPARE(zqgroupdata().insertPosition(node.get()), 0);
}

void tst_treemodel::previewStates()
{
    CountingHost host;
    zqchanneldata channel;
    QSignalSpy video(&channel, &zqchanneldata::videoState);
    channel.updatePreviewStates(zqchanneldata::WentOnline);
    for (int view = 0; view < zqchanneldata::previewTypeCount(); ++view)
        QCOMPARE(channel.getPreviewState(view), 1);

    // A window of the main view shows the channel while its stream comes back: state 3, then 2 for the
    // AI scene view only.
    zqchanneldata shown;
    host.playingView = zqchanneldata::PREVIEW_MAINVIEW;
    shown.setPreviewState(3, false, zqchanneldata::PREVIEW_AISCENE_CC);
    shown.updatePreviewStates(zqchanneldata::WentOnline);
    QCOMPARE(shown.getPreviewState(zqchanneldata::PREVIEW_MAINVIEW), 3);
    QCOMPARE(shown.getPreviewState(zqchanneldata::PREVIEW_AISCENE_CC), 2);

    channel.updateAlarmTypes(4, true);
    channel.updateAlarmTypes(5, true);
    channel.updateAlarmTypes(4, false);
    QCOMPARE(channel.alarmTypes(), QList<int>{5});
    channel.updatePreviewStates(zqchanneldata::WentOffline);
    for (int view = 0; view < zqchanneldata::previewTypeCount(); ++view)
        QCOMPARE(channel.getPreviewState(view), 0);
    QVERIFY(channel.alarmTypes().isEmpty());
    // A stream lost while playing: state 3 and the video lost.
    channel.setPreviewState(2, false, zqchanneldata::PREVIEW_MAINVIEW);
    channel.updatePreviewStates(zqchanneldata::StreamLost);
    QCOMPARE(channel.getPreviewState(zqchanneldata::PREVIEW_MAINVIEW), 3);
    QCOMPARE(video.size(), 1);
    QCOMPARE(video.first().first().toBool(), true);
    // A paused stream on a channel that does not play sleeps.
    channel.updatePreviewStates(zqchanneldata::StreamPaused);
    QCOMPARE(channel.getPreviewState(zqchanneldata::PREVIEW_VEHICLE), 6);
}

void tst_treemodel::previewTimerReportsOnce()
{
    zqchanneldata channel;
    QSignalSpy video(&channel, &zqchanneldata::videoState);
    channel.setPreviewState(2, false, zqchanneldata::PREVIEW_MAINVIEW);
    channel.updatePreviewStates(zqchanneldata::StreamPaused);
    QCOMPARE(channel.getPreviewState(zqchanneldata::PREVIEW_MAINVIEW), 2);
    QCOMPARE(video.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(video.size(), 1, 5000);
    QCOMPARE(video.first().first().toBool(), true);

    // Back online while the timer runs: the timer stops and the state stays 3.
    channel.setPreviewState(5, false, zqchanneldata::PREVIEW_MAINVIEW);
    channel.updatePreviewStates(zqchanneldata::StreamPaused);
    channel.setPreviewState(3, false, zqchanneldata::PREVIEW_MAINVIEW);
    channel.updatePreviewStates(zqchanneldata::WentOnline);
    QCOMPARE(channel.getPreviewState(zqchanneldata::PREVIEW_MAINVIEW), 3);
    // The stopped timer reports nothing; a later paused stream is the next report.
    channel.setPreviewState(2, false, zqchanneldata::PREVIEW_MAINVIEW);
    channel.updatePreviewStates(zqchanneldata::StreamPaused);
    QTRY_COMPARE_WITH_TIMEOUT(video.size(), 2, 5000);
}

void tst_treemodel::fishEyeStoredOnce()
{
    CountingHost host;
    zqchanneldata channel;
    channel.setPreviewFishEyeMode(3);
    channel.setPreviewFishEyeMode(3);
    channel.setPlayBackEyeMode(zqchanneldata::kDefaultFishEyeMode);
    QCOMPARE(host.stored, 1);
    channel.setLocalPlayBackEyeMode(4);
    QCOMPARE(host.stored, 2);
    QCOMPARE(channel.m_localPlayBackEyeMode, 4);
}

void tst_treemodel::iconsFollowRights()
{
    HandTree t;
    QMap<QString, QIcon> icons;
    const auto named = [&icons](const QString &name) {
        if (!icons.contains(name)) {
            QPixmap pixmap(4, 4);
            pixmap.fill(QColor::fromHsv(icons.size() * 30, 200, 200));
            icons.insert(name, QIcon(pixmap));
        }
        return icons.value(name);
    };
    t.tree.setIconSource([&named](zqtreenodehost::IconKind kind, int state, bool dome) {
        return named(QStringLiteral("%1/%2/%3").arg(kind).arg(state).arg(dome));
    });
    const QModelIndex door = t.tree.indexOfNode(t.channel(101));
    const qint64 noRight = named(QStringLiteral("%1/0/0").arg(zqtreenodehost::NoPermissionIcon)).cacheKey();
    // Nobody logged in: no rights object, so no right.
    zqCurrentUser::clear();
    QCOMPARE(t.tree.data(door, 402).value<QIcon>().cacheKey(), noRight);
    QCOMPARE(t.tree.data(door, 360).value<QIcon>().cacheKey(), noRight);
    // Roles without a right check show the online state.
    QCOMPARE(t.tree.data(door, 367).value<QIcon>().cacheKey(), named(QStringLiteral("%1/0/0").arg(zqtreenodehost::ChannelIcon)).cacheKey());
    t.channel(101)->m_ptzCamera = 1;
    t.channel(101)->m_onEmap = true;
    t.channel(101)->m_online = true;
    QCOMPARE(t.tree.data(door, 368).value<QIcon>().cacheKey(), named(QStringLiteral("%1/9/1").arg(zqtreenodehost::ChannelIcon)).cacheKey());
    const QModelIndex nvr = t.tree.indexOfNode(t.nvr);
    QCOMPARE(t.tree.data(nvr, Qt::DecorationRole).value<QIcon>().cacheKey(), named(QStringLiteral("%1/1/0").arg(zqtreenodehost::GroupIcon)).cacheKey());
    QCOMPARE(t.tree.data(t.tree.indexOfNode(t.root), Qt::DecorationRole).value<QIcon>().cacheKey(),
             named(QStringLiteral("%1/0/0").arg(zqtreenodehost::RootIcon)).cacheKey());
    QCOMPARE(t.tree.data(nvr, 392).value<QIcon>().cacheKey(), named(QStringLiteral("%1/1/0").arg(zqtreenodehost::SpeakerIcon)).cacheKey());
}

void tst_treemodel::nodeDeletionLeavesNoDanglingId()
{
    HandTree t;
    // A second node under an id already taken: deleting it keeps the first reachable.
    zqgroupdata *stray = makeGroup(11, 0, QStringLiteral("stray"));
    delete stray;
    QCOMPARE(t.tree.findGroupById(11), t.nvr);
    // Deleting a group takes its subtree out of every map and out of its parent.
    delete t.poe;
    QCOMPARE(t.root->childCount(), 1);
    QVERIFY(!t.tree.findGroupById(12));
    QVERIFY(!t.tree.findChannelById(201, zqtreemodel::AnyChannelAnyDevice));
    QList<zqchanneldata *> left;
    t.tree.getChannelsByDevId(2, left, -1, zqtreemodel::AnyChannelAnyDevice);
    QVERIFY(left.isEmpty());
}

void tst_treemodel::rolesOfNodes()
{
    HandTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex root = t.tree.indexOfNode(t.root);
    const QModelIndex nvr = t.tree.indexOfNode(t.nvr);
    const QModelIndex lobby = t.tree.indexOfNode(t.channel(102));
    const QModelIndex customLobby = t.tree.indexOfNode(t.channel(301));
    const QModelIndex favourites = t.tree.indexOfNode(t.favourites);
    QCOMPARE(t.tree.data(lobby).toString(), QStringLiteral("CH3_Lobby"));
    QCOMPARE(t.tree.data(customLobby).toString(), QStringLiteral("Lobby"));
    QCOMPARE(t.tree.data(nvr, 359).toString(), kNoCheckBox);
    QCOMPARE(t.tree.data(nvr, 407).toString(), kNoCheckBox);
    QCOMPARE(t.tree.data(root, 361).toString(), kNoCheckBox);
    t.favourites->setSelectionValue(361, 2);
    QCOMPARE(t.tree.data(favourites, 361).toInt(), 2);
    t.channel(102)->setCheckState(366, 2);
    QCOMPARE(t.tree.data(lobby, 366).toInt(), 2);
    QCOMPARE(t.tree.data(nvr, 393).toInt(), -1);
    QVERIFY(!t.tree.data(nvr, 381).isValid());
    t.tree.m_viewHoverIndex = nvr;
    t.tree.m_hoverGroupState = 4;
    QCOMPARE(t.tree.data(nvr, 393).toInt(), 4);
    QCOMPARE(t.tree.data(customLobby, 384).toInt(), -1);
    QCOMPARE(t.tree.data(nvr, 384).toInt(), 31);
    zqClientConfig::instance()->customer[5] = true;
    QCOMPARE(t.tree.data(customLobby, 384).toInt(), 16);
    QCOMPARE(t.tree.data(nvr, 384).toInt(), 16);
    zqClientConfig::instance()->customer[5] = false;
    // A group's tool tip names the group and how its device is reached; names stay plain text.
    t.nvr->setName(QStringLiteral("<b>NVR</b>"));
    const QString tip = t.tree.data(nvr, Qt::ToolTipRole).toString();
    QVERIFY(tip.startsWith(QStringLiteral("<b>NVR</b>\n") + getLangText(566)));
    QVERIFY(tip.contains(getLangText(1185)));
    QVERIFY(!t.tree.data(t.tree.index(0, 1), Qt::DisplayRole).isValid());
    QCOMPARE(t.tree.getItemType(QModelIndex()), int(zqitemdata::TopRoot));
}

void tst_treemodel::lookups()
{
    HandTree t;
    // The PoE switch's channel only with filter 3.
    QVERIFY(t.tree.findChannelById(201, zqtreemodel::AnyChannelAnyDevice));
    QVERIFY(!t.tree.findChannelById(201, zqtreemodel::AnyChannel));
    QVERIFY(!t.tree.findChannelById(101, 4));
    QVERIFY(t.tree.getAllChannels(zqtreemodel::AnyChannelAnyDevice).isEmpty());
    QCOMPARE(t.tree.getAllChannels(zqtreemodel::AnyChannel).size(), 3);
    QList<zqchanneldata *> own;
    t.tree.getChannelsByDevId(1, own, -1, zqtreemodel::OwnOnly);
    QCOMPARE(own, (QList<zqchanneldata *>{t.channel(101), t.channel(102)}));
    QList<zqchanneldata *> copies;
    t.tree.getChannelsByDevId(1, copies, -1, zqtreemodel::CustomOnly);
    QCOMPARE(copies, QList<zqchanneldata *>{t.channel(301)});
    QCOMPARE(t.tree.getDevChannels(1), own);
    QCOMPARE(t.tree.findChannelByDev(1, 2, true), t.channel(301));
    QCOMPARE(t.tree.findChannelByDev(1, 2, false), t.channel(102));
    QVERIFY(!t.tree.findChannelByDev(1, 0, true));
    QCOMPARE(t.tree.getChannelsByGroup(11).size(), 2);
    // A channel whose device the list does not hold is left out.
    t.tree.appendItem(makeChannel(401, 9, 11, 5), t.nvr);
    const QList<zqchanneldata *> under = t.tree.getChannelsUnder(t.root, zqtreemodel::AnyChannel);
    QCOMPARE(under, (QList<zqchanneldata *>{t.channel(101), t.channel(102)}));
    QCOMPARE(t.channel(101)->m_text2, QStringLiteral("NVR"));
    QCOMPARE(t.channel(101)->m_text3, QStringLiteral("Device 1"));
    t.tree.collectGroupIds(2);
    QCOMPARE(t.tree.collectedGroupIds().keys(), (QList<quint64>{2, 30}));
    QCOMPARE(t.tree.getItemIndex(t.nvr), t.tree.indexOfNode(t.nvr));
}

void tst_treemodel::refreshIsCoalesced()
{
    HandTree t;
    QSignalSpy changed(&t.tree, &QAbstractItemModel::dataChanged);
    QSignalSpy refreshed(&t.tree, &zqtreemodel::sendrefreshmodelsig);
    for (int i = 0; i < 10; ++i)
        t.tree.refreshLater();
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.size(), 1, 5000);
    QCOMPARE(changed.size(), 1);
    // The next request after the refresh gives the next one, so the burst gave exactly one.
    t.tree.refreshLater();
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.size(), 2, 5000);
    QCOMPARE(changed.size(), 2);
}

void tst_treemodel::loadsAndBuildsFromTheDatabase()
{
    // Groups B and A under the root, a group whose parent is the root with a cloud id, a cloud folder, and a
    // channel that stands in its device group and in a custom group.
    zqgrouptable groups;
    const std::unique_ptr<zqgroupdata> b(makeGroup(0, 1, QStringLiteral("B"), zqgroupdata::DeviceGroup));
    const std::unique_ptr<zqgroupdata> a(makeGroup(0, 1, QStringLiteral("A"), zqgroupdata::DeviceGroup));
    const std::unique_ptr<zqgroupdata> folder(makeGroup(0, 99, QStringLiteral("Folder"), zqgroupdata::CloudFolder));
    const std::unique_ptr<zqgroupdata> custom(makeGroup(0, 2, QStringLiteral("Mine"), zqgroupdata::CustomGroup));
    b->m_cloudGroupId = 7;
    folder->m_cloudGroupId = 5;
    for (zqgroupdata *group : {b.get(), a.get(), folder.get(), custom.get()})
        QVERIFY(groups.addGroup(*group));
    zqgroupchtable channels;
    const std::unique_ptr<zqchanneldata> own(makeChannel(0, 5, a->m_id, 2, QStringLiteral("Lobby")));
    const std::unique_ptr<zqchanneldata> copy(makeChannel(0, 5, custom->m_id, 2, QStringLiteral("Lobby")));
    QVERIFY(channels.addChannel(*own) && channels.addChannel(*copy));
    // The cloud roots' rows as the start-up repair makes them.
    bool repaired = false;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql(
        [&](zqdatabase *db) { repaired = db && zqgrouptable::repairGrpObjTable(db); });
    QVERIFY(repaired && g_mixCloudGroupId != 0);
    // The custom root's row is missing: the build writes it again.
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DELETE FROM TGroup WHERE ID = 2")));

    zqEquipmentModel devices;
    DeviceIteminfo *device = makeDevice(5, a->m_id);
    devices.insertDevice(device, false);
    zqtreemodel tree;
    tree.setEquipmentModel(&devices);
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Receiver receiver;
    tree.loadGroups(&receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    tree.buildGroupsFromRows();
    tree.loadChannels(&receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 2);
    tree.buildChannelsFromRows();
    QVERIFY(tree.findGroupById(b->m_id));
    QCOMPARE(tree.findGroupById(b->m_id)->m_cloudGroupId, 0u);
    QCOMPARE(tree.findGroupById(folder->m_id)->m_listed, false);
    QCOMPARE(device->m_channels.size(), 1);
    QList<zqchanneldata *> both;
    tree.getChannelsByDevId(5, both, 2, zqtreemodel::AnyChannel);
    QCOMPARE(both.size(), 2);
    tree.registerChannelDevice(both.first(), true);
    both.clear();
    tree.getChannelsByDevId(5, both, 2, zqtreemodel::AnyChannel);
    QCOMPARE(both.size(), 2);

    QSignalSpy built(&tree, &zqtreemodel::sendrefreshmodelsig);
    tree.createRootNodes();
    QCOMPARE(built.size(), 1);
    QCOMPARE(tree.rowCount(), 3);
    const QModelIndex root = tree.index(0, 0);
    QCOMPARE(tree.data(root).toString(), QStringLiteral("root"));
    QCOMPARE(tree.data(tree.index(0, 0, root)).toString(), QStringLiteral("A"));
    QCOMPARE(tree.data(tree.index(1, 0, root)).toString(), QStringLiteral("B"));
    QCOMPARE(tree.data(tree.index(0, 0, tree.index(0, 0, root))).toString(), QStringLiteral("CH3_Lobby"));
    // Device A is offline; B has no device and counts as not offline.
    QVERIFY(!tree.findGroupById(a->m_id)->isOnline());
    QVERIFY(tree.findGroupById(b->m_id)->isOnline());
    const QModelIndex customRoot = tree.index(1, 0);
    QCOMPARE(tree.data(customRoot).toString(), getLangText(1721));
    QCOMPARE(tree.data(tree.index(0, 0, tree.index(0, 0, customRoot))).toString(), QStringLiteral("Lobby"));
    QCOMPARE(tree.data(tree.index(2, 0)).toString(), getLangText(3358));
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroup WHERE ID = 2")),
             QVariantList{1});
    // The folder's parent was not loaded: it never reaches the tree.
    QCOMPARE(tree.findGroupById(folder->m_id)->m_parentNode, nullptr);
}

void tst_treemodel::channelsFollowTheirDevice()
{
    HandTree t;
    DeviceIteminfo *device = t.devices.findDevById(1);
    device->m_nConnStatus = 1;
    device->m_connIcon = 0;
    device->setChnStateValue(0, 6);
    device->setChnStateValue(2, 5);
    QSignalSpy changed(&t.tree, &QAbstractItemModel::dataChanged);
    t.tree.updateChannelsOnline(device, -1, true, true);
    QVERIFY(t.channel(101)->isOnline());
    QVERIFY(!t.channel(102)->isOnline());
    QCOMPARE(changed.size(), 0);
    t.channel(101)->setPreviewState(2, false, zqchanneldata::PREVIEW_MAINVIEW);
    t.tree.updateChannelsOnline(device, 0, true, false);
    // A sleeping channel stays online and its playing window waits on the pause timer; the others sleep.
    QVERIFY(t.channel(101)->isOnline());
    QCOMPARE(t.channel(101)->getPreviewState(zqchanneldata::PREVIEW_MAINVIEW), 2);
    QCOMPARE(t.channel(101)->getPreviewState(zqchanneldata::PREVIEW_VEHICLE), 6);
    QVERIFY(changed.size() > 0);
    QVERIFY(changed.last().first().value<QModelIndex>() == t.tree.indexOfNode(t.channel(101)));
    // The editors count only states 2 and 3 as online, and repaint each channel once.
    changed.clear();
    t.tree.editorChannels() << t.channel(101);
    t.tree.updateEditorChannelsOnline(device, -1, true);
    QVERIFY(!t.channel(101)->isOnline());
    QCOMPARE(changed.size(), 1);
    // Without channel states the login icon decides: logged out.
    device->m_connIcon = 1;
    t.tree.updateChannelsOnline(device, -1, false, false);
    QVERIFY(!t.channel(102)->isOnline());
    QCOMPARE(t.channel(102)->getPreviewState(zqchanneldata::PREVIEW_MAINVIEW), 0);
}

void tst_treemodel::offlineDeviceDropsSelections()
{
    HandTree t;
    DeviceIteminfo *device = t.devices.findDevById(1);
    device->m_nConnStatus = 1;
    device->m_supportFaceOP = true;
    t.tree.updateDeviceGroup(device);
    QVERIFY(t.nvr->isOnline());
    QVERIFY(t.nvr->m_faceConfig);
    t.channel(101)->setCheckState(376, 2);
    t.channel(301)->setSelectionValue(406, 2);
    t.favourites->setSelectionValue(406, 2);
    t.root->setCheckState(383, 2);
    QSignalSpy image(&t.tree, &zqtreemodel::UpdataImagePlayView);
    device->m_nConnStatus = 2;
    t.tree.updateDeviceGroup(device);
    QVERIFY(!t.nvr->isOnline());
    QCOMPARE(t.channel(101)->checkState(376), 0);
    QCOMPARE(t.channel(301)->selectionValue(406), 0);
    QCOMPARE(t.favourites->selectionValue(406), 0);
    QCOMPARE(t.root->checkState(383), 0);
    QCOMPARE(image.size(), 1);
    // Also when it was offline already.
    t.tree.updateDeviceGroup(device);
    QCOMPARE(image.size(), 2);
}

void tst_treemodel::scheduleAndMap()
{
    HandTree t;
    zqCurrentUser::clear();
    t.tree.applyLocalRecordSchedule({{101, 4, true, true}, {999, 4, true, true}});
    // Nobody's rights: the row is taken, its check and start are not.
    QCOMPARE(t.channel(101)->m_recordStrategyId, 4);
    QCOMPARE(t.channel(101)->m_scheduleCheck, 0);
    QVERIFY(!t.channel(101)->m_scheduleStarted);
    QVERIFY(!t.tree.isStrategyRecording(4));
    auto admin = std::make_shared<zquser>();
    admin->type = 0;
    admin->name = QStringLiteral("admin");
    zqCurrentUser::set(admin);
    t.tree.applyLocalRecordSchedule({{101, 4, true, true}});
    QCOMPARE(t.channel(101)->m_scheduleCheck, 2);
    QVERIFY(t.tree.isStrategyRecording(4));
    zqCurrentUser::clear();
    t.tree.markChannelsOnMap({102, 999});
    QVERIFY(t.channel(102)->m_onEmap);
    QVERIFY(!t.channel(101)->m_onEmap);
}

void tst_treemodel::moveGroupToSameParentChangesNothing()
{
    HandTree t;
    QSignalSpy inserted(&t.tree, &QAbstractItemModel::rowsInserted);
    t.tree.moveGroupTo(t.favourites, t.custom);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(t.favourites->m_parentNode, t.custom);
}

void tst_treemodel::checkRoles()
{
    HandTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex door = t.tree.indexOfNode(t.channel(101));
    QCOMPARE(int(t.tree.flags(door)), 61);
    t.tree.m_itemsDisabled = true;
    QCOMPARE(int(t.tree.flags(door)), 0);
    t.tree.m_itemsDisabled = false;

    // Local playback: a page that reads the role when it hears of the tick sees the tick.
    QList<int> seen;
    connect(&t.tree, &zqtreemodel::localPbMonthSearchReq, this,
            [&](zqchanneldata *channel) { seen << t.tree.data(t.tree.indexOfNode(channel), 366).toInt(); });
    setMaxPlaybackChannels(1);
    QVERIFY(t.tree.setData(door, Qt::Checked, 366));
    QCOMPARE(seen, QList<int>{2});
    QVERIFY(!t.tree.setData(t.tree.indexOfNode(t.channel(102)), Qt::Checked, 366));
    QCOMPARE(t.tree.getLocalPlaybackChannels(), QList<zqchanneldata *>{t.channel(101)});
    QVERIFY(t.tree.setData(door, Qt::Unchecked, 366));
    QCOMPARE(seen, (QList<int>{2, 0}));
    QVERIFY(t.tree.getLocalPlaybackChannels().isEmpty());

    // Licence plates: every ancestor follows, the root included.
    qRegisterMetaType<DeviceIteminfo *>();
    QSignalSpy plates(&t.tree, &zqtreemodel::UpdateLicensePlate);
    t.nvr->m_offline = false;
    QVERIFY(t.tree.setData(door, Qt::Checked, 383));
    QCOMPARE(t.nvr->checkState(383), int(Qt::PartiallyChecked));
    QCOMPARE(t.root->checkState(383), int(Qt::PartiallyChecked));
    QVERIFY(t.tree.setData(t.tree.indexOfNode(t.channel(102)), Qt::Checked, 383));
    QCOMPARE(t.nvr->checkState(383), int(Qt::Checked));
    QCOMPARE(t.root->checkState(383), int(Qt::PartiallyChecked));
    QCOMPARE(plates.last().first().value<DeviceIteminfo *>(), t.devices.findDevById(1));
    // A channel of another group takes the selection over.
    t.favourites->m_offline = false;
    QVERIFY(t.tree.setData(t.tree.indexOfNode(t.channel(301)), Qt::Checked, 383));
    QCOMPARE(t.channel(101)->checkState(383), 0);
    QCOMPARE(t.nvr->checkState(383), 0);
    QCOMPARE(t.tree.getSelection(383), QList<zqchanneldata *>{t.channel(301)});
    // A deleted channel leaves the selection.
    delete t.channel(301);
    QVERIFY(t.tree.getSelection(383).isEmpty());
}

void tst_treemodel::importEntersTheTree()
{
    zqEquipmentModel devices;
    zqtreemodel tree;
    tree.setEquipmentModel(&devices);
    Receiver receiver;
    tree.loadGroups(&receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    tree.buildGroupsFromRows();
    tree.loadChannels(&receiver);
    ZQ_TRY_COMPARE(receiver.events.size(), 2);
    tree.buildChannelsFromRows();
    tree.createRootNodes();
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int rootRows = tree.rowCount(tree.index(0, 0));

    // An import file's site (old id 500) holding a recorder's group (501) with one channel.
    tree.m_pendingGroups.insert(500, makeGroup(500, 1, QStringLiteral("Imported site")));
    tree.m_pendingGroups.insert(501, makeGroup(501, 500, QStringLiteral("Imported NVR"), zqgroupdata::DeviceGroup));
    DeviceIteminfo *device = makeDevice(0, 501);
    device->m_address = QStringLiteral("127.0.0.1");
    tree.m_pendingDevices.insert(QStringLiteral("key"), device);
    tree.m_pendingChannels.insert(900, makeChannel(900, 0, 501, 0, QStringLiteral("Door")));
    QSignalSpy done(&tree, &zqtreemodel::importDBEnd);
    tree.storeImportedItems();
    ZQ_TRY_COMPARE(done.size(), 1);

    QCOMPARE(tree.rowCount(tree.index(0, 0)), rootRows + 1);
    zqgroupdata *site = nullptr;
    for (zqgroupdata *group : tree.getAllGroups())
        if (group->getName() == QStringLiteral("Imported site"))
            site = group;
    QVERIFY(site && site->m_id != 500);
    QCOMPARE(site->childCount(), 1);
    auto *nvr = static_cast<zqgroupdata *>(site->childAt(0));
    QVERIFY(nvr->m_id != 501);
    QCOMPARE(nvr->m_parentId, site->m_id);
    QVERIFY(device->m_id > 0);
    QCOMPARE(device->m_groupId, nvr->m_id);
    QCOMPARE(devices.findDevById(quint64(device->m_id)), device);
    QCOMPARE(nvr->childCount(), 1);
    auto *channel = static_cast<zqchanneldata *>(nvr->childAt(0));
    QCOMPARE(channel->m_deviceId, quint64(device->m_id));
    QCOMPARE(channel->getDevItem(), device);
    QCOMPARE(tree.findChannelByDev(quint64(device->m_id), 0, false), channel);
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT GroupID FROM TGroupChannel WHERE ID = ?"),
                           {qint64(channel->m_id)}),
             QVariantList{qint64(nvr->m_id)});
    QVERIFY(tree.m_pendingGroups.isEmpty() && tree.m_pendingDevices.isEmpty() && tree.m_pendingChannels.isEmpty());
}

namespace {
// Custom groups G (40: channels A, B, C) and H (41: channel D) and the empty group K (42) under the custom root.
struct DragTree : HandTree
{
    zqgroupdata *g = nullptr;
    zqgroupdata *h = nullptr;
    zqgroupdata *k = nullptr;

    DragTree()
    {
        g = makeGroup(40, 2, QStringLiteral("G"), zqgroupdata::CustomGroup);
        h = makeGroup(41, 2, QStringLiteral("H"), zqgroupdata::CustomGroup);
        k = makeGroup(42, 2, QStringLiteral("K"), zqgroupdata::CustomGroup);
        for (zqgroupdata *group : {g, h, k})
            tree.addGroup(group, false);
        for (int i = 0; i < 3; ++i)
            tree.addChannel(makeChannel(501 + i, 1, 40, i + 1, QString(QChar('A' + i))), false);
        tree.addChannel(makeChannel(504, 1, 41, 4, QStringLiteral("D")), false);
    }
    zqitemdata *named(const QString &name) const
    {
        for (zqgroupdata *group : {g, h, k})
            if (group->getName() == name)
                return group;
        for (zqchanneldata *channel : tree.getChannelMap())
            if (channel->m_name == name)
                return channel;
        return nullptr;
    }
    // The children of G and of H by name: "A,B,C|D".
    QString layout() const
    {
        QStringList parts;
        for (const zqgroupdata *group : {g, h}) {
            QStringList names;
            for (const zqitemdata *child : group->m_children)
                names << child->m_name;
            parts << names.join(QLatin1Char(','));
        }
        return parts.join(QLatin1Char('|'));
    }
};

quint64 placeOf(const zqitemdata *node)
{
    if (node->getType() == zqitemdata::ChannelNode)
        return static_cast<const zqchanneldata *>(node)->m_groupId;
    return static_cast<const zqgroupdata *>(node)->m_parentId;
}
} // namespace

void tst_treemodel::insertsAndRemoves()
{
    HandTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy logs(&t.tree, &zqtreemodel::operationLogReq);
    // A group goes among its siblings by name; one whose parent is unknown waits outside the tree.
    QVERIFY(t.tree.addGroup(makeGroup(31, 2, QStringLiteral("Annex"), zqgroupdata::CustomGroup), false));
    QCOMPARE(t.custom->childAt(0)->m_name, QStringLiteral("Annex"));
    QVERIFY(t.tree.addGroup(makeGroup(32, 777, QStringLiteral("Stray")), false));
    QCOMPARE(t.tree.findGroupById(32)->m_parentNode, nullptr);
    QCOMPARE(logs.size(), 2);
    QCOMPARE(logs.first().at(0).toInt(), 2);

    // Three channels whose last one has no group: the first two go in, the answer is false.
    std::unique_ptr<zqchanneldata> homeless(makeChannel(603, 1, 999, 3));
    QVERIFY(!t.tree.addChannels({makeChannel(601, 1, 31, 2), makeChannel(602, 1, 31, 1), homeless.get()}));
    QCOMPARE(t.tree.getChannelsByGroup(31).size(), 2);
    QCOMPARE(t.tree.findChannelById(602, zqtreemodel::AnyChannel)->m_parentNode->indexOfChild(t.channel(602)), 0);
    QVERIFY(!homeless->parent() && !t.tree.findChannelById(603, zqtreemodel::AnyChannel));
    QVERIFY(!t.tree.addChannel(homeless.get(), false));
    QVERIFY(t.tree.addChannels({makeChannel(604, 1, 31, 4)}));

    // Deleting a channel: the e-map hears first, the other areas let go, the node and its selections go.
    QSignalSpy hotSpots(&t.tree, &zqtreemodel::deleteItemForhotSpotDeleted);
    QSignalSpy leaving(&t.tree, &zqtreemodel::channelRemovedReq);
    setMaxPlaybackChannels(4);
    QVERIFY(t.tree.setData(t.tree.indexOfNode(t.channel(601)), Qt::Checked, 366));
    logs.clear();
    t.tree.deleteChannel(601);
    QCOMPARE(hotSpots.size(), 1);
    QCOMPARE(hotSpots.first().at(0).toInt(), 0);
    QCOMPARE(hotSpots.first().at(1).toULongLong(), 601ull);
    QCOMPARE(leaving.size(), 1);
    QVERIFY(!t.channel(601));
    QVERIFY(t.tree.getLocalPlaybackChannels().isEmpty());
    QCOMPARE(logs.size(), 1);
    // An unknown id still logs, without a node.
    t.tree.deleteChannel(9999);
    QCOMPARE(logs.size(), 2);
    QCOMPARE(logs.last().at(2).value<zqitemdata *>(), nullptr);
    QCOMPARE(leaving.size(), 1);

    // Taken out without deleting: the node lives on outside the tree.
    zqchanneldata *kept = t.channel(602);
    t.tree.removeNode(kept, false);
    QVERIFY(!kept->m_parentNode && !kept->parent());
    QCOMPARE(t.tree.findGroupById(31)->childCount(), 1);
    QCOMPARE(t.channel(602), kept);
    t.tree.registerChannel(kept, false);
    delete kept;
    QVERIFY(!t.channel(602));

    // A group with its subtree; an unknown group does nothing.
    t.tree.deleteGroup(31, false);
    QVERIFY(!t.tree.findGroupById(31));
    QVERIFY(!t.channel(604));
    QCOMPARE(t.custom->childCount(), 1);
    t.tree.deleteGroup(4242, false);
    t.tree.deleteGroup(32, false);
    QVERIFY(!t.tree.findGroupById(32));
}

void tst_treemodel::devicesLeaveTheTree()
{
    HandTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy gone(&t.tree, &zqtreemodel::delDevByIDSig);
    QList<quint64> removed;
    // A PoE switch keeps its channel nodes.
    t.tree.deleteDeviceChannels(2, removed);
    QVERIFY(removed.isEmpty());
    QVERIFY(t.channel(201));
    // Every channel of the device, in its own group and in custom groups, once each.
    t.tree.deleteDeviceChannels(1, removed);
    std::sort(removed.begin(), removed.end());
    QCOMPARE(removed, (QList<quint64>{101, 102, 301}));
    QCOMPARE(gone.size(), 3);
    QCOMPARE(t.nvr->childCount(), 0);
    QCOMPARE(t.favourites->childCount(), 0);

    HandTree u;
    QAbstractItemModelTester other(&u.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy hotSpots(&u.tree, &zqtreemodel::deleteItemForhotSpotDeleted);
    removed.clear();
    u.tree.deleteGroupsChannels(removed, {11, 12});
    std::sort(removed.begin(), removed.end());
    QCOMPARE(removed, (QList<quint64>{101, 102, 201}));
    QCOMPARE(hotSpots.size(), 1);
    QCOMPARE(hotSpots.first().at(0).toInt(), 1);
    QVERIFY(u.channel(301));
    // The editors' own list.
    u.tree.editorChannels() << u.channel(301);
    u.tree.removeDeviceNodes(1);
    QVERIFY(u.tree.editorChannels().isEmpty());
    QVERIFY(!u.channel(301));
}

void tst_treemodel::writesAndRefusals()
{
    HandTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    zqgroupdata *stored = makeGroup(0, 2, QStringLiteral("Stored"), zqgroupdata::CustomGroup);
    QVERIFY(t.tree.addGroup(stored, true));
    QVERIFY(stored->m_id != 0);
    QCOMPARE(stored->m_parentNode, t.custom);
    auto *channel = makeChannel(700, 1, stored->m_id, 0, QStringLiteral("Kept"));
    QVERIFY(t.tree.addChannel(channel, true));
    QVERIFY(channel->m_id != 700);
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Name FROM TGroupChannel WHERE ID = ?"),
                           {qint64(channel->m_id)}),
             QVariantList{QStringLiteral("Kept")});

    // A refused insert: false, the node keeps its id and stays the caller's, the tree is as before.
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON TGroupChannel "
                                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    std::unique_ptr<zqchanneldata> refused(makeChannel(701, 1, stored->m_id, 1));
    QVERIFY(!t.tree.addChannel(refused.get(), true));
    QCOMPARE(refused->m_id, 701ull);
    QVERIFY(!refused->parent());
    QCOMPARE(stored->childCount(), 1);
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TRIGGER refuse_insert")));

    // A channel the tree does not know still leaves the database.
    const quint64 rowId = channel->m_id;
    t.tree.removeNode(channel, true);
    QVERIFY(!t.tree.findChannelById(rowId, zqtreemodel::AnyChannelAnyDevice));
    t.tree.deleteChannel(rowId);
    QTRY_COMPARE_WITH_TIMEOUT(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroupChannel WHERE ID = ?"),
                                            {qint64(rowId)}),
                              QVariantList{0}, 5000);
    const quint64 groupId = stored->m_id;
    t.tree.deleteGroup(groupId, true);
    QVERIFY(!t.tree.findGroupById(groupId));
    QTRY_COMPARE_WITH_TIMEOUT(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroup WHERE ID = ?"),
                                            {qint64(groupId)}),
                              QVariantList{0}, 5000);
}

void tst_treemodel::drags_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<quint64>("place");
    QTest::newRow("A onto itself") << "A" << "A" << "A,B,C|D" << quint64(40);
    QTest::newRow("A onto B") << "A" << "B" << "B,A,C|D" << quint64(40);
    QTest::newRow("C onto A") << "C" << "A" << "A,C,B|D" << quint64(40);
    QTest::newRow("B onto A, already after it") << "B" << "A" << "A,B,C|D" << quint64(40);
    QTest::newRow("first child onto its group") << "A" << "G" << "A,B,C|D" << quint64(40);
    QTest::newRow("last child onto its group") << "C" << "G" << "C,A,B|D" << quint64(40);
    QTest::newRow("channel onto a channel of another group") << "D" << "B" << "A,B,D,C|" << quint64(40);
    QTest::newRow("channel onto another group") << "D" << "G" << "D,A,B,C|" << quint64(40);
    QTest::newRow("group onto a channel of another group") << "K" << "B" << "A,B,K,C|D" << quint64(40);
    QTest::newRow("group onto a group") << "H" << "G" << "H,A,B,C|D" << quint64(40);
    QTest::newRow("group onto its own channel") << "G" << "A" << "A,B,C|D" << quint64(2);
    QTest::newRow("group onto a group inside it") << "G" << "H" << "H,A,B,C|D" << quint64(2);
}

void tst_treemodel::drags()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, layout);
    QFETCH(quint64, place);
    DragTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // For the last row H is inside G first.
    if (QByteArray(QTest::currentDataTag()) == "group onto a group inside it")
        t.tree.dragInModRes(t.tree.indexOfNode(t.h), t.tree.indexOfNode(t.g));
    QSignalSpy moved(&t.tree, &QAbstractItemModel::rowsMoved);
    const QString before = t.layout();
    t.tree.dragInModRes(t.tree.indexOfNode(t.named(source)), t.tree.indexOfNode(t.named(target)));
    QCOMPARE(t.layout(), layout);
    QCOMPARE(placeOf(t.named(source)), place);
    QCOMPARE(moved.isEmpty(), t.layout() == before);
    // Indexes of another model are not this tree's nodes.
    QStandardItemModel foreign(1, 1);
    t.tree.dragInModRes(foreign.index(0, 0), t.tree.indexOfNode(t.g));
    QCOMPARE(moved.size(), t.layout() == before ? 0 : 1);
}

void tst_treemodel::refusedMovesAndNamesRestore()
{
    DragTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy moved(&t.tree, &QAbstractItemModel::rowsMoved);
    // Rows under the nodes' ids, so that the updates reach the triggers.
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("INSERT OR REPLACE INTO TGroup(ID, Name, parentID, GroupType) "
                                                          "VALUES(40, 'G', 2, 2)")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("INSERT OR REPLACE INTO TGroupChannel(ID, Name, GroupID, DeviceID, NO) "
                                                          "VALUES(501, 'A', 40, 1, 1)")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON TGroupChannel "
                                                          "WHEN NEW.GroupID = 41 OR NEW.Name = 'Refused' "
                                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("CREATE TRIGGER refuse_group BEFORE UPDATE ON TGroup "
                                                          "WHEN NEW.parentID = 42 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The database refuses: the old group or parent id comes back and nothing moves.
    t.tree.dragInModRes(t.tree.indexOfNode(t.named(QStringLiteral("A"))), t.tree.indexOfNode(t.h));
    QCOMPARE(placeOf(t.named(QStringLiteral("A"))), 40ull);
    t.tree.dragInModRes(t.tree.indexOfNode(t.g), t.tree.indexOfNode(t.k));
    QCOMPARE(t.g->m_parentId, 2ull);
    QCOMPARE(t.layout(), QStringLiteral("A,B,C|D"));
    QCOMPARE(t.g->m_parentNode, t.custom);
    QVERIFY(moved.isEmpty());

    // A refused name comes back with the message; an accepted one is logged.
    QSignalSpy logs(&t.tree, &zqtreemodel::operationLogReq);
    zqitemdata *a = t.named(QStringLiteral("A"));
    t.tree.renameChannel(a, QStringLiteral("Refused"));
    QCOMPARE(a->m_name, QStringLiteral("A"));
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(1061));
    QVERIFY(logs.isEmpty());
    t.tree.renameChannel(a, QString());
    t.tree.renameChannel(t.g, QStringLiteral("Group"));
    QCOMPARE(t.g->m_name, QStringLiteral("G"));
    t.tree.renameChannel(a, QStringLiteral("Entrance"));
    QCOMPARE(a->m_name, QStringLiteral("Entrance"));
    QCOMPARE(logs.size(), 1);
    QCOMPARE(logs.first().at(1).toInt(), 2);
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TRIGGER refuse_update")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TRIGGER refuse_group")));
}

namespace {
// Five online recorders (devices 1 to 5, groups 11 to 15) with six channels each (ids d*100 + n), and a cloud
// folder (group 90) under the root.
struct CheckTree
{
    zqEquipmentModel devices;
    zqtreemodel tree;
    zqgroupdata *root = nullptr;
    zqgroupdata *folder = nullptr;

    CheckTree()
    {
        tree.setEquipmentModel(&devices);
        root = makeGroup(zqtreemodel::kDeviceRootId, 0, QStringLiteral("root"));
        root->setType(zqitemdata::RootNode);
        tree.appendItem(root);
        for (quint64 d = 1; d <= 5; ++d) {
            devices.insertDevice(makeDevice(qint64(d), 10 + d), false);
            zqgroupdata *group = makeGroup(10 + d, 1, QStringLiteral("Recorder %1").arg(d), zqgroupdata::DeviceGroup);
            group->m_offline = false;
            tree.addGroup(group, false);
            for (quint64 n = 0; n < 6; ++n)
                tree.addChannel(makeChannel(d * 100 + n, d, 10 + d, n), false);
        }
        folder = makeGroup(90, 1, QStringLiteral("Folder"), zqgroupdata::CloudFolder);
        folder->m_cloudGroupId = 7;
        tree.addGroup(folder, false);
    }
    QModelIndex at(quint64 id) const
    {
        if (zqgroupdata *group = tree.findGroupById(id))
            return tree.indexOfNode(group);
        return tree.indexOfNode(tree.findChannelById(id, zqtreemodel::AnyChannel));
    }
    int state(quint64 id, int role) const { return tree.data(at(id), role).toInt(); }
    // The first count channels, device after device.
    static QList<quint64> channels(int count)
    {
        QList<quint64> ids;
        for (quint64 d = 1; ids.size() < count; ++d)
            for (quint64 n = 0; n < 6 && ids.size() < count; ++n)
                ids << d * 100 + n;
        return ids;
    }
};

QString shownMessage() { return zqclientmsgpopup::getInstance()->message(); }
} // namespace

void tst_treemodel::checkLimits_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("message");
    QTest::newRow("remote playback") << 359 << 16 << getLangText(282);
    QTest::newRow("remote playback without notice") << 373 << 16 << getLangText(282);
    QTest::newRow("local playback") << 366 << 16 << getLangText(282);
    QTest::newRow("people counting")
        << 407 << 8 << QStringLiteral("The maximum number of statistical channels has been exceeded");
}

void tst_treemodel::checkLimits()
{
    QFETCH(int, role);
    QFETCH(int, limit);
    QFETCH(QString, message);
    setMaxPlaybackChannels(16);
    CheckTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<quint64> ids = CheckTree::channels(limit + 1);
    for (int i = 0; i < limit; ++i)
        QVERIFY(t.tree.setData(t.at(ids.at(i)), Qt::Checked, role));
    zqclientmsgpopup::getInstance()->setMessage(QString(), 0, false, 0);
    QVERIFY(!t.tree.setData(t.at(ids.last()), Qt::Checked, role));
    QCOMPARE(shownMessage(), message);
    QCOMPARE(t.state(ids.last(), role == 373 ? 359 : role), 0);
    QCOMPARE(t.tree.getSelection(role).size(), limit);
    // Unticking one makes room.
    QVERIFY(t.tree.setData(t.at(ids.first()), Qt::Unchecked, role));
    QVERIFY(t.tree.setData(t.at(ids.last()), Qt::Checked, role));
    QCOMPARE(t.tree.getSelection(role).last(), t.tree.findChannelById(ids.last(), zqtreemodel::AnyChannel));
}

void tst_treemodel::oneGroupRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("limit");
    QTest::newRow("picture playback") << 369 << QByteArray(SIGNAL(UpdataImagePlayView())) << 6;
    QTest::newRow("tag playback") << 378 << QByteArray(SIGNAL(UpdataTagPlayView())) << 6;
    QTest::newRow("event playback") << 388 << QByteArray(SIGNAL(UpdataEventPlayView())) << 4;
    QTest::newRow("backup") << 395 << QByteArray(SIGNAL(UpdataBackupView())) << 4;
}

void tst_treemodel::oneGroupRoles()
{
    QFETCH(int, role);
    QFETCH(QByteArray, signal);
    QFETCH(int, limit);
    CheckTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy told(&t.tree, signal.constData());
    // Groups are not ticked for these pages.
    QVERIFY(!t.tree.setData(t.at(11), Qt::Checked, role));
    QVERIFY(t.tree.setData(t.at(100), Qt::Checked, role));
    QVERIFY(t.tree.setData(t.at(101), Qt::Checked, role));
    // A channel of another device unticks the first device's channels.
    QVERIFY(t.tree.setData(t.at(200), Qt::Checked, role));
    QCOMPARE(t.state(100, role), 0);
    QCOMPARE(t.state(101, role), 0);
    QCOMPARE(t.tree.getSelection(role), QList<zqchanneldata *>{t.tree.findChannelById(200, zqtreemodel::AnyChannel)});
    QCOMPARE(told.size(), 3);
    // Five channels of one device: the event pages keep the last four.
    for (quint64 n = 1; n < 5; ++n)
        QVERIFY(t.tree.setData(t.at(200 + n), Qt::Checked, role));
    QCOMPARE(t.tree.getSelection(role).size(), qMin(5, limit));
    QCOMPARE(t.state(200, role), limit < 5 ? 0 : 2);
    QCOMPARE(t.state(204, role), 2);
    QVERIFY(t.tree.setData(t.at(204), Qt::Unchecked, role));
    QVERIFY(!t.tree.getSelection(role).contains(t.tree.findChannelById(204, zqtreemodel::AnyChannel)));
}

void tst_treemodel::smartPlaybackTakesOneChannel()
{
    CheckTree t;
    QSignalSpy told(&t.tree, &zqtreemodel::UpdataSmartPlayback);
    QVERIFY(t.tree.setData(t.at(100), Qt::Checked, 385));
    QCOMPARE(told.last().first().value<zqchanneldata *>(), t.tree.findChannelById(100, zqtreemodel::AnyChannel));
    QVERIFY(!t.tree.setData(t.at(200), Qt::Checked, 385));
    QCOMPARE(shownMessage(), getLangText(1273));
    QCOMPARE(t.state(200, 385), 0);
    QVERIFY(t.tree.setData(t.at(100), Qt::Unchecked, 385));
    QVERIFY(t.tree.setData(t.at(200), Qt::Checked, 385));
    QCOMPARE(t.tree.getSelection(385).size(), 1);
    QCOMPARE(told.size(), 3);
    t.tree.clearSmartSelection();
    QCOMPARE(t.state(200, 385), 0);
    QVERIFY(t.tree.getSelection(385).isEmpty());
}

void tst_treemodel::statisticsRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("attendance") << 372 << QByteArray(SIGNAL(UpdataAttendance(DeviceIteminfo *)));
    QTest::newRow("repeat visitors") << 374 << QByteArray(SIGNAL(UpdataRepeatVisitors(DeviceIteminfo *)));
    QTest::newRow("device picture") << 398 << QByteArray(SIGNAL(UpdataSelDevPic(DeviceIteminfo *)));
    QTest::newRow("licence plates") << 383 << QByteArray(SIGNAL(UpdateLicensePlate(DeviceIteminfo *)));
    QTest::newRow("face statistics") << 376 << QByteArray(SIGNAL(UpdataFaceStatistics(DeviceIteminfo *)));
    QTest::newRow("human and vehicle statistics")
        << 412 << QByteArray(SIGNAL(UpdataHumanVehicleStatistics(DeviceIteminfo *)));
}

void tst_treemodel::statisticsRoles()
{
    QFETCH(int, role);
    QFETCH(QByteArray, signal);
    qRegisterMetaType<DeviceIteminfo *>();
    CheckTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy told(&t.tree, signal.constData());
    QVERIFY(t.tree.setData(t.at(200), Qt::Checked, role));
    QCOMPARE(t.state(12, role), int(Qt::PartiallyChecked));
    QCOMPARE(t.root->checkState(role), int(Qt::PartiallyChecked));
    // A device group takes all its channels and drops the other device's tick, whose group follows.
    QVERIFY(t.tree.setData(t.at(11), Qt::Checked, role));
    for (quint64 n = 0; n < 6; ++n)
        QCOMPARE(t.state(100 + n, role), 2);
    QCOMPARE(t.state(200, role), 0);
    QCOMPARE(t.state(12, role), 0);
    QCOMPARE(t.tree.getSelection(role).size(), 6);
    QCOMPARE(told.last().first().value<DeviceIteminfo *>(), t.devices.findDevById(1));
    // The last channel unticked: the page hears of no device.
    QVERIFY(t.tree.setData(t.at(11), Qt::Unchecked, role));
    QVERIFY(t.tree.getSelection(role).isEmpty());
    QCOMPARE(told.last().first().value<DeviceIteminfo *>(), nullptr);
    QCOMPARE(t.root->checkState(role), 0);
    // Ticks on an offline device change nothing and count as handled; so do ticks on the root.
    t.tree.findGroupById(13)->m_offline = true;
    const int heard = told.size();
    QVERIFY(t.tree.setData(t.at(300), Qt::Checked, role));
    QVERIFY(t.tree.setData(t.at(13), Qt::Checked, role));
    QVERIFY(t.tree.setData(t.tree.indexOfNode(t.root), Qt::Checked, role));
    QCOMPARE(t.state(300, role), 0);
    QCOMPARE(told.size(), heard);
}

void tst_treemodel::threeDeviceRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("face devices") << 361 << QByteArray(SIGNAL(createFaceDevBtnReq()));
    QTest::newRow("object devices") << 370 << QByteArray(SIGNAL(createHVObjDevBtnReq()));
    QTest::newRow("multi-target") << 406 << QByteArray(SIGNAL(UpdataMultiType()));
}

void tst_treemodel::threeDeviceRoles()
{
    QFETCH(int, role);
    QFETCH(QByteArray, signal);
    CheckTree t;
    QAbstractItemModelTester tester(&t.tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy told(&t.tree, signal.constData());
    QVERIFY(!t.tree.setData(t.tree.indexOfNode(t.root), Qt::Checked, role));
    QVERIFY(t.tree.setData(t.at(11), Qt::Checked, role));
    QCOMPARE(t.tree.getSelection(role).size(), 6);
    QVERIFY(t.tree.setData(t.at(200), Qt::Checked, role));
    QCOMPARE(t.state(12, role), 1);
    QVERIFY(t.tree.setData(t.at(300), Qt::Checked, role));
    // A fourth device is refused; another channel of one of the three is taken.
    QVERIFY(!t.tree.setData(t.at(400), Qt::Checked, role));
    QCOMPARE(shownMessage(), getLangText(711));
    QCOMPARE(t.state(400, role), 0);
    QVERIFY(t.tree.setData(t.at(201), Qt::Checked, role));
    QCOMPARE(told.size(), 4);
    // Unticking the whole first group frees a place.
    QVERIFY(t.tree.setData(t.at(11), Qt::Unchecked, role));
    QCOMPARE(t.state(100, role), 0);
    QVERIFY(t.tree.setData(t.at(400), Qt::Checked, role));
    QCOMPARE(t.tree.getSelection(role).size(), 4);
    // Offline: handled, nothing changes.
    t.tree.findGroupById(15)->m_offline = true;
    QVERIFY(t.tree.setData(t.at(500), Qt::Checked, role));
    QCOMPARE(t.state(500, role), 0);
}

void tst_treemodel::renamingThroughTheEditor()
{
    CheckTree t;
    QSignalSpy closed(&t.tree, &zqtreemodel::closeEdit);
    QSignalSpy cloud(&t.tree, &zqtreemodel::setCloudGroupNameReq);
    QVERIFY(t.tree.setData(t.at(100), QStringLiteral("Gate"), Qt::EditRole));
    QCOMPARE(t.tree.data(t.at(100), Qt::EditRole).toString(), QStringLiteral("Gate"));
    QCOMPARE(closed.size(), 1);
    // A cloud folder: the account renames it; the same name sends nothing; an empty one is refused.
    const QModelIndex folder = t.at(90);
    QVERIFY(t.tree.setData(folder, QStringLiteral("Folder"), Qt::EditRole));
    QVERIFY(cloud.isEmpty());
    QVERIFY(t.tree.setData(folder, QString(), Qt::EditRole));
    QCOMPARE(shownMessage(), getLangText(1964));
    QVERIFY(cloud.isEmpty());
    QVERIFY(t.tree.setData(folder, QStringLiteral("Yard"), Qt::EditRole));
    QCOMPARE(cloud.size(), 1);
    QCOMPARE(cloud.first().at(0).toString(), QStringLiteral("Yard"));
    QCOMPARE(cloud.first().at(1).toUInt(), 7u);
    QCOMPARE(t.folder->getName(), QStringLiteral("Folder"));
    // Other groups keep their names.
    QVERIFY(t.tree.setData(t.at(11), QStringLiteral("Other"), Qt::EditRole));
    QCOMPARE(t.tree.findGroupById(11)->getName(), QStringLiteral("Recorder 1"));
    QCOMPARE(closed.size(), 5);
    QVERIFY(!t.tree.setData(QModelIndex(), QStringLiteral("x"), Qt::EditRole));
    QVERIFY(!t.tree.setData(t.at(100), 2, 999));
}

void tst_treemodel::listOperations()
{
    setMaxPlaybackChannels(16);
    CheckTree t;
    for (quint64 id : {100, 101, 200})
        QVERIFY(t.tree.setData(t.at(id), Qt::Checked, 359));
    t.tree.removePlaybackChannel(1, -1);
    QCOMPARE(t.tree.getSelection(359).size(), 2);
    QCOMPARE(t.state(100, 359), 2);
    t.tree.removePlaybackChannel(2, 0);
    t.tree.removePlaybackChannel(2, 0);
    QCOMPARE(t.tree.getSelection(359), QList<zqchanneldata *>{t.tree.findChannelById(101, zqtreemodel::AnyChannel)});
    t.tree.clearRemotePlaybackSelection();
    QCOMPARE(t.state(101, 359), 0);
    QVERIFY(t.tree.getSelection(359).isEmpty());

    QVERIFY(t.tree.setData(t.at(11), Qt::Checked, 374));
    t.tree.removeRepeatVisitorDevice(1);
    QVERIFY(t.tree.getSelection(374).isEmpty());
    QCOMPARE(t.state(100, 374), 2);

    for (quint64 id : {100, 101})
        QVERIFY(t.tree.setData(t.at(id), Qt::Checked, 388));
    t.tree.clearEventSelection();
    QCOMPARE(t.state(100, 388), 0);
    QVERIFY(t.tree.getSelection(388).isEmpty());

    // A reset goes down the whole subtree and empties the list of the group's channels.
    QVERIFY(t.tree.setData(t.at(11), Qt::Checked, 361));
    QVERIFY(t.tree.setData(t.at(11), Qt::Checked, 406));
    t.tree.resetFaceOrObjectGroup(t.tree.findGroupById(11), true);
    QCOMPARE(t.state(11, 361), 0);
    QCOMPARE(t.state(105, 361), 0);
    QVERIFY(t.tree.getSelection(361).isEmpty());
    t.tree.resetMultiTypeGroup(t.tree.findGroupById(11));
    QCOMPARE(t.state(100, 406), 0);
    QVERIFY(t.tree.getSelection(406).isEmpty());

    // Heat map and cross counting keep no list.
    QSignalSpy heat(&t.tree, &zqtreemodel::updataHeatMap);
    QVERIFY(t.tree.setData(t.at(100), Qt::Checked, 375));
    QCOMPARE(heat.size(), 1);
    QCOMPARE(t.state(100, 375), 2);
}

ZQ_TEST_MAIN(tst_treemodel)
#include "tst_treemodel.moc"
