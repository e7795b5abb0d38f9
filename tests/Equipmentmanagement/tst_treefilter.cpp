// What each page's view of the shared tree shows: the rules per view type with the search text, the filter
// proxies over the tree, and the drop marker and row buttons of the group-editing trees.
#include "deviceiteminfo.h"
#include "treeviewlinedelegate.h"
#include "zqchanneldata.h"
#include "zqcurrentuser.h"
#include "zqdevparamwrap.h"
#include "zqdevtreemodelproxy.h"
#include "zqequipmentmodel.h"
#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"
#include "zquser.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using Ids = QList<quint64>;

constexpr int kSpeakerMarkRole = 391;

zqgroupdata *makeGroup(quint64 id, const QString &name, int groupType, int kind = zqitemdata::GroupNode)
{
    auto *group = new zqgroupdata;
    group->m_id = id;
    group->setName(name);
    group->m_groupType = groupType;
    group->setType(kind);
    return group;
}

zqchanneldata *makeChannel(quint64 id, const DeviceIteminfo *device, quint64 groupId, quint64 channelNo,
                           const QString &name)
{
    auto *channel = new zqchanneldata;
    channel->m_id = id;
    channel->m_deviceId = quint64(device->m_id);
    channel->m_groupId = groupId;
    channel->m_channelNo = channelNo;
    channel->m_sortKey = channelNo;
    channel->setName(name);
    return channel;
}

// Devices as their login replies leave them, with the ability model filled from crafted replies.
DeviceIteminfo *makeDevice(qint64 id, quint64 groupId, int devType, bool online)
{
    auto *device = new DeviceIteminfo;
    device->m_id = id;
    device->m_groupId = groupId;
    device->m_name = QStringLiteral("Device %1").arg(id);
    device->m_devType = devType;
    device->m_nConnStatus = online ? DeviceIteminfo::StateOnline : DeviceIteminfo::StateOffline;
    device->CreateConnection();
    return device;
}

// root 1: NVR group 11 (online, face configuration; Door online and bound to a parking camera, Yard, the zero
// channel), IPC group 12 (offline, marked for a speaker; Gate reports door status and is marked), switch 13,
// device of unknown type 14, plate camera 15 (online, own SDK, licence plates, private media protocol, no
// login information yet), cloud folder 40 holding only a switch's group 41; custom root 2 with Favourites 30
// holding a second node of Door.
struct FilterTree
{
    zqEquipmentModel devices;
    zqtreemodel tree;
    zqgroupdata *root = nullptr;
    zqgroupdata *nvr = nullptr;
    zqchanneldata *door = nullptr;

    FilterTree()
    {
        tree.setEquipmentModel(&devices);
        DeviceIteminfo *nvrDev = makeDevice(1, 11, DeviceIteminfo::DevNvr, true);
        nvrDev->paramWrap()->init(DeviceIteminfo::DevNvr, QJsonObject{{"ChannelNum", 3}}, 0, false);
        nvrDev->paramWrap()->m_hasZeroChannel = true;
        DeviceIteminfo *ipcDev = makeDevice(2, 12, DeviceIteminfo::DevIpc, false);
        ipcDev->paramWrap()->setDevice(ipcDev);
        ipcDev->paramWrap()->parseChannelInfo(QJsonObject{
            {"max_channel_num", 1},
            {"channel_info", QJsonArray{QJsonObject{{"channel", "CH1"}, {"door_status", QJsonArray{"Open"}}}}}});
        DeviceIteminfo *switchDev = makeDevice(3, 13, DeviceIteminfo::DevPoeSwitch, true);
        DeviceIteminfo *pendingDev = makeDevice(4, 14, DeviceIteminfo::DevUnknown, false);
        DeviceIteminfo *plateDev = makeDevice(5, 15, DeviceIteminfo::DevIpc, true);
        plateDev->m_protocol = DeviceIteminfo::ProtocolMedia;
        DeviceIteminfo *cloudSwitch = makeDevice(6, 41, DeviceIteminfo::DevPoeSwitch, true);
        plateDev->paramWrap()->init(DeviceIteminfo::DevIpc, QJsonObject{{"ChannelNum", 1}}, 0, false);
        // Cameras that can take part in the parking binding.
        for (auto [device, ch] : {std::pair{nvrDev, 0}, {nvrDev, 1}, {plateDev, 0}})
            device->paramWrap()->AnalysisAbilityArray(ch, QJsonArray{"PlateSceneControl"});
        ipcDev->paramWrap()->AnalysisAbilityArray(0, QJsonArray{"PlateSceneControl", "DoorControlStatus"});
        for (DeviceIteminfo *device : {nvrDev, ipcDev, switchDev, pendingDev, plateDev, cloudSwitch})
            devices.insertDevice(device, false);

        root = makeGroup(zqtreemodel::kDeviceRootId, QStringLiteral("All devices"), zqgroupdata::NewGroup,
                         zqitemdata::RootNode);
        tree.appendItem(root);
        nvr = addGroup(11, QStringLiteral("NVR Lobby"), root);
        nvr->m_offline = false;
        nvr->m_faceConfig = true;
        nvr->m_loginInfoReceived = true;
        door = makeChannel(111, nvrDev, 11, 0, QStringLiteral("Door"));
        door->m_online = true;
        door->m_bindState = 2;
        tree.appendItem(door, nvr);
        tree.appendItem(makeChannel(112, nvrDev, 11, 1, QStringLiteral("Yard")), nvr);
        tree.appendItem(makeChannel(113, nvrDev, 11, 2, QStringLiteral("Zero")), nvr);
        zqgroupdata *ipc = addGroup(12, QStringLiteral("IPC Gate"), root);
        ipc->setSelectionValue(kSpeakerMarkRole, 1);
        zqchanneldata *gate = makeChannel(121, ipcDev, 12, 0, QStringLiteral("Gate"));
        gate->setSelectionValue(kSpeakerMarkRole, 2);
        tree.appendItem(gate, ipc);
        tree.appendItem(makeChannel(131, switchDev, 13, 0, QStringLiteral("Port")),
                        addGroup(13, QStringLiteral("Switch"), root));
        tree.appendItem(makeChannel(141, pendingDev, 14, 0, QStringLiteral("New")),
                        addGroup(14, QStringLiteral("Pending"), root));
        zqgroupdata *plates = addGroup(15, QStringLiteral("Plates"), root);
        plates->m_offline = false;
        plates->m_licensePlate = true;
        plates->m_ownSdk = true;
        tree.appendItem(makeChannel(151, plateDev, 15, 0, QStringLiteral("Plates lane")), plates);
        zqgroupdata *folder = makeGroup(40, QStringLiteral("Cloud folder"), zqgroupdata::CloudFolder);
        tree.appendItem(folder, root);
        tree.appendItem(makeChannel(411, cloudSwitch, 41, 0, QStringLiteral("Uplink")),
                        addGroup(41, QStringLiteral("Cloud switch"), folder));

        zqgroupdata *custom = makeGroup(zqtreemodel::kCustomRootId, QStringLiteral("Custom"), zqgroupdata::NewGroup,
                                        zqitemdata::CustomGroupRoot);
        tree.appendItem(custom);
        zqgroupdata *favourites = makeGroup(30, QStringLiteral("Favourites"), zqgroupdata::CustomGroup);
        tree.appendItem(favourites, custom);
        tree.appendItem(makeChannel(301, nvrDev, 30, 0, QStringLiteral("Door")), favourites);
    }

    zqgroupdata *addGroup(quint64 id, const QString &name, zqgroupdata *parent)
    {
        zqgroupdata *group = makeGroup(id, name, zqgroupdata::DeviceGroup);
        tree.appendItem(group, parent);
        return group;
    }

    // Ids of every node the proxy shows, sorted.
    Ids visible(const QAbstractProxyModel &proxy, const QModelIndex &parent = QModelIndex()) const
    {
        Ids ids;
        for (int row = 0; row < proxy.rowCount(parent); ++row) {
            const QModelIndex index = proxy.index(row, 0, parent);
            ids << tree.getItem(proxy.mapToSource(index))->m_id << visible(proxy, index);
        }
        if (!parent.isValid())
            std::sort(ids.begin(), ids.end());
        return ids;
    }
};

QRegExp fixedText(const QString &text) { return QRegExp(text, Qt::CaseInsensitive, QRegExp::FixedString); }

} // namespace

class tst_treefilter : public QObject
{
    Q_OBJECT
private slots:
    void init() { g_loginMode = kLocalLoginMode; }
    void cleanup() { zqCurrentUser::clear(); }
    void viewTypes_data();
    void viewTypes();
    void localRecordNeedsTheRight();
    void cloudModeHidesTheLocalRoot();
    void searchAppliesOnUpdate();
    void laterNodesUseTheirOwnMatch();
    void captionsAndDecoration();
    void restrictedToGroups();
    void proxyUnderTester();
    void manyChangesAtOnce();
    void plateSceneAvailability();
    void dropMarkerAndButtons();
};

void tst_treefilter::viewTypes_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ids>("shown");
    const Ids names{1, 11, 12, 15, 111, 112, 121, 151};
    QTest::newRow("0 names, no zero channel, folder of a switch hidden") << 0 << QString() << names;
    QTest::newRow("1 search keeps the ancestors") << 1 << QStringLiteral("door") << Ids{1, 11, 111};
    QTest::newRow("1 group name matches its channels") << 1 << QStringLiteral("lobby") << Ids{1, 11, 111, 112};
    QTest::newRow("2 groups only") << 2 << QString() << Ids{1, 11, 12, 15};
    QTest::newRow("2 group shown without its channels") << 2 << QStringLiteral("lobby") << Ids{1, 11};
    QTest::newRow("3 everything, text ignored")
        << 3 << QStringLiteral("nothing") << Ids{1, 11, 12, 15, 111, 112, 113, 121, 151};
    QTest::newRow("5 face devices online, group name") << 5 << QStringLiteral("lobby") << Ids{1, 11, 111, 112};
    QTest::newRow("6 own SDK online") << 6 << QString() << Ids{1, 15, 151};
    QTest::newRow("7 face configuration with login information") << 7 << QString() << Ids{1, 11, 111, 112};
    QTest::newRow("8 needs login information") << 8 << QString() << Ids{1};
    QTest::newRow("11 root not shown on its own") << 11 << QString() << Ids{};
    QTest::newRow("12 custom groups only") << 12 << QString() << Ids{2, 30, 301};
    QTest::newRow("13 device groups with channels") << 13 << QString() << names;
    QTest::newRow("14 zero channel by name") << 14 << QStringLiteral("zero") << Ids{1, 11, 113};
    QTest::newRow("16 private media protocol refused") << 16 << QStringLiteral("plates") << Ids{1};
    QTest::newRow("17 root by name, no channels") << 17 << QString() << Ids{1};
    QTest::newRow("18 online only") << 18 << QString() << Ids{1, 11, 111};
    QTest::newRow("19 marked for a speaker") << 19 << QString() << Ids{1, 12, 121};
    QTest::newRow("20 local groups, no cloud") << 20 << QString() << Ids{1, 11, 12, 15};
    QTest::newRow("21 cloud groups only") << 21 << QString() << Ids{};
    QTest::newRow("28 unbound cameras") << 28 << QString() << Ids{1, 11, 12, 15, 112, 121, 151};
    QTest::newRow("29 bound cameras") << 29 << QString() << Ids{1, 11, 111};
    QTest::newRow("31 door status") << 31 << QString() << Ids{1, 12, 121};
    QTest::newRow("40 groups by name, channels all")
        << 40 << QStringLiteral("gate") << Ids{1, 11, 12, 15, 111, 112, 113, 121, 151};
}

void tst_treefilter::viewTypes()
{
    QFETCH(int, viewType);
    QFETCH(QString, text);
    QFETCH(Ids, shown);
    FilterTree t;
    zqtreemodelproxy proxy(zqtreemodelproxy::ModelCaptions);
    proxy.setFilterType(viewType);
    proxy.setSourceModel(&t.tree);
    proxy.setSearchRegExp(fixedText(text));
    proxy.update();
    QCOMPARE(t.visible(proxy), shown);
}

void tst_treefilter::localRecordNeedsTheRight()
{
    FilterTree t;
    zqtreemodelproxy proxy(zqtreemodelproxy::ModelCaptions);
    proxy.setSourceModel(&t.tree);
    // Nobody signed in: no rights object, so no channel may be recorded.
    proxy.setFilterType(4);
    QCOMPARE(t.visible(proxy), (Ids{1, 11, 12, 15}));
    auto admin = std::make_shared<zquser>();
    admin->type = 0;
    admin->name = QStringLiteral("admin");
    zqCurrentUser::set(admin);
    proxy.update();
    QCOMPARE(t.visible(proxy), (Ids{1, 11, 12, 15, 111, 112, 121, 151}));
}

void tst_treefilter::cloudModeHidesTheLocalRoot()
{
    FilterTree t;
    g_loginMode = kCloudLoginMode;
    for (int viewType : {0, 3, 12, 40}) {
        zqtreemodelproxy proxy(zqtreemodelproxy::ModelCaptions);
        proxy.setFilterType(viewType);
        proxy.setSourceModel(&t.tree);
        proxy.update();
        QVERIFY2(!t.visible(proxy).contains(zqtreemodel::kDeviceRootId), qPrintable(QString::number(viewType)));
        QVERIFY(!t.visible(proxy).contains(111));
    }
}

void tst_treefilter::searchAppliesOnUpdate()
{
    FilterTree t;
    zqtreemodelproxy proxy(zqtreemodelproxy::ModelCaptions);
    proxy.setFilterType(1);
    proxy.setSourceModel(&t.tree);
    const Ids all = t.visible(proxy);
    proxy.setSearchRegExp(fixedText(QStringLiteral("yard")));
    QCOMPARE(t.visible(proxy), all);
    proxy.update();
    QCOMPARE(t.visible(proxy), (Ids{1, 11, 112}));
    // The tree's refresh makes every proxy rebuild.
    proxy.setSearchRegExp(fixedText(QStringLiteral("gate")));
    emit t.tree.sendrefreshmodelsig();
    QCOMPARE(t.visible(proxy), (Ids{1, 12, 121}));
}

void tst_treefilter::laterNodesUseTheirOwnMatch()
{
    FilterTree t;
    zqtreemodelproxy proxy(zqtreemodelproxy::ModelCaptions);
    proxy.setFilterType(1);
    proxy.setSourceModel(&t.tree);
    proxy.setSearchRegExp(fixedText(QStringLiteral("side")));
    proxy.update();
    QCOMPARE(t.visible(proxy), Ids{});
    // A group whose own name does not match stays hidden until the next rebuild, though its channel matches.
    DeviceIteminfo *device = t.devices.findDevById(1);
    auto *group = makeGroup(16, QStringLiteral("Annex"), zqgroupdata::DeviceGroup);
    auto *channel = makeChannel(161, device, 16, 0, QStringLiteral("Side door"));
    group->addChild(channel);
    t.tree.appendItem(group, t.root);
    QCOMPARE(t.visible(proxy), Ids{});
    proxy.update();
    QCOMPARE(t.visible(proxy), (Ids{1, 16, 161}));
}

void tst_treefilter::captionsAndDecoration()
{
    FilterTree t;
    zqtreemodelproxy plain(zqtreemodelproxy::PlainGroupCaptions);
    zqtreemodelproxy rich(zqtreemodelproxy::ModelCaptions);
    for (zqtreemodelproxy *proxy : {&plain, &rich}) {
        proxy->setFilterType(1);
        proxy->setSourceModel(&t.tree);
        proxy->update();
    }
    const QModelIndex source = t.tree.indexOfNode(t.nvr);
    const QModelIndex plainNvr = plain.mapFromSource(source);
    QCOMPARE(plainNvr.data(Qt::DisplayRole).toString(), QStringLiteral("NVR Lobby"));
    QCOMPARE(plainNvr.data(Qt::ToolTipRole), QVariant(QString()));
    const QModelIndex richNvr = rich.mapFromSource(source);
    QCOMPARE(richNvr.data(Qt::DisplayRole), source.data(Qt::DisplayRole));
    QCOMPARE(richNvr.data(Qt::ToolTipRole), source.data(Qt::ToolTipRole));
    // Channels keep the model's caption in either mode.
    const QModelIndex doorSource = t.tree.indexOfNode(t.door);
    QCOMPARE(plain.mapFromSource(doorSource).data(Qt::DisplayRole), doorSource.data(Qt::DisplayRole));

    t.door->setRoleData(360, QStringLiteral("live icon"));
    rich.setDecorationRole(360);
    QCOMPARE(rich.mapFromSource(doorSource).data(Qt::DecorationRole), doorSource.data(360));
}

void tst_treefilter::restrictedToGroups()
{
    FilterTree t;
    zqdevtreemodelproxy proxy(zqtreemodelproxy::ModelCaptions);
    proxy.setFilterType(3);
    proxy.setSourceModel(&t.tree);
    QVERIFY(!proxy.isRestricted());
    QCOMPARE(t.visible(proxy), (Ids{1, 11, 12, 15, 111, 112, 113, 121, 151}));
    proxy.setAllowedGroups({12});
    QVERIFY(proxy.isRestricted());
    QCOMPARE(t.visible(proxy), (Ids{1, 12, 121}));
    proxy.setAllowedGroups({});
    QCOMPARE(t.visible(proxy), Ids{1});
    // A group that holds groups is not a device's group.
    proxy.setFilterType(12);
    auto *inner = makeGroup(31, QStringLiteral("Inner"), zqgroupdata::CustomGroup);
    t.tree.appendItem(inner, t.tree.findGroupById(zqtreemodel::kCustomRootId));
    proxy.update();
    QVERIFY(t.visible(proxy).contains(31));
    QVERIFY(!t.visible(proxy).contains(30));
}

void tst_treefilter::proxyUnderTester()
{
    FilterTree t;
    zqtreemodelproxy proxy(zqtreemodelproxy::PlainGroupCaptions);
    proxy.setSourceModel(&t.tree);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int viewType : {3, 1, 12, 18, 2}) {
        proxy.setFilterType(viewType);
        proxy.setSearchRegExp(fixedText(viewType == 1 ? QStringLiteral("o") : QString()));
        proxy.update();
    }
    proxy.setFilterType(3);
    auto *group = makeGroup(17, QStringLiteral("Late"), zqgroupdata::DeviceGroup);
    t.tree.appendItem(group, t.root);
    t.tree.appendItem(makeChannel(171, t.devices.findDevById(1), 17, 0, QStringLiteral("Late door")), group);
    proxy.update();
    QVERIFY(t.visible(proxy).contains(171));
    t.tree.removeNode(group, true);
    proxy.update();
    QVERIFY(!t.visible(proxy).contains(17));
}

// Past a few dozen row changes the proxy refilters in one layout change: the rows must come out the same.
void tst_treefilter::manyChangesAtOnce()
{
    FilterTree t;
    DeviceIteminfo *nvrDev = t.devices.findDevById(1);
    Ids even;
    Ids added;
    for (quint64 i = 0; i < 80; ++i) {
        const quint64 id = 1000 + i;
        t.tree.appendItem(makeChannel(id, nvrDev, 11, 3 + i, QString::fromLatin1(i % 2 ? "Odd %1" : "Even %1").arg(i)),
                          t.nvr);
        added << id;
        if (i % 2 == 0)
            even << id;
    }
    zqtreemodelproxy proxy(zqtreemodelproxy::ModelCaptions);
    proxy.setSourceModel(&t.tree);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setFilterType(1);
    proxy.update();
    const Ids all = t.visible(proxy);
    for (quint64 id : added)
        QVERIFY(all.contains(id));
    proxy.setSearchRegExp(fixedText(QStringLiteral("Even")));
    proxy.update();
    QCOMPARE(t.visible(proxy), (Ids{1, 11} + even));
    proxy.setSearchRegExp(QRegExp());
    proxy.update();
    QCOMPARE(t.visible(proxy), all);
}

void tst_treefilter::plateSceneAvailability()
{
    FilterTree t;
    // A group is unavailable when every channel is: the switch's, an empty group; the recorder has two that can.
    QVERIFY(t.tree.isPlateSceneUnavailable(t.tree.findGroupById(13)));
    QVERIFY(!t.tree.isPlateSceneUnavailable(t.nvr));
    QVERIFY(t.tree.isPlateSceneUnavailable(t.tree.findChannelById(113, zqtreemodel::AnyChannel)));
    QVERIFY(!t.tree.isPlateSceneUnavailable(t.door));
    auto *empty = makeGroup(18, QStringLiteral("Empty"), zqgroupdata::DeviceGroup);
    t.tree.appendItem(empty, t.root);
    QVERIFY(t.tree.isPlateSceneUnavailable(empty));
    QVERIFY(!t.tree.isPlateSceneUnavailable(t.root));
}

void tst_treefilter::dropMarkerAndButtons()
{
    FilterTree t;
    const QModelIndex nvr = t.tree.indexOfNode(t.nvr);
    const QModelIndex ipc = t.tree.indexOfNode(t.tree.findGroupById(12));
    const QRect row(0, 10, 200, 20);
    const auto render = [&](const TreeViewLineDelegate &delegate, const QModelIndex &index) {
        QImage image(260, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = row;
        option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        delegate.paint(&painter, option, index);
        return image;
    };
    const auto isBlack = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 40; };
    // Right of the caption, left of the buttons.
    const int x = 160;

    TreeViewLineDelegate quiet(false);
    t.tree.m_dropIndex = nvr;
    t.tree.m_dropAbove = false;
    QImage image = render(quiet, nvr);
    QVERIFY(isBlack(image, x, row.bottom()));
    QVERIFY(!isBlack(image, x, row.top()));
    QVERIFY(!isBlack(image, x, row.center().y()));
    image = render(quiet, ipc);
    QVERIFY(!isBlack(image, x, row.bottom()));
    QVERIFY(!isBlack(image, x, row.top()));
    t.tree.m_dropAbove = true;
    image = render(quiet, nvr);
    QVERIFY(isBlack(image, x, row.top()));
    QVERIFY(!isBlack(image, x, row.bottom()));

    // Buttons only on the hovered row, only when the model does not hide them, only when switched on.
    t.tree.m_dropIndex = QPersistentModelIndex();
    t.tree.m_buttonHoverIndex = nvr;
    t.tree.m_hoverButtonsHidden = false;
    const QRect edit = TreeViewLineDelegate::buttonRect(row, 0);
    const QRect remove = TreeViewLineDelegate::buttonRect(row, 1);
    QCOMPARE(edit, QRect(186, 10, 20, 20));
    QCOMPARE(remove.left() - edit.right() - 1, TreeViewLineDelegate::kButtonSpacing);
    const auto painted = [](const QImage &image, const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    TreeViewLineDelegate withButtons(true);
    image = render(withButtons, nvr);
    QVERIFY(painted(image, edit));
    QVERIFY(painted(image, remove));
    QVERIFY(!painted(render(quiet, nvr), edit));
    QVERIFY(!painted(render(withButtons, ipc), edit));
    t.tree.m_hoverButtonsHidden = true;
    QVERIFY(!painted(render(withButtons, nvr), edit));
}

ZQ_TEST_MAIN(tst_treefilter)
#include "tst_treefilter.moc"
