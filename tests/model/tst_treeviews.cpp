// The tree views of the shared device tree: the drag payload, drags and hover of the channel tree view.
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqdbtestutil.h"
#include "zqequipmentmodel.h"
#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqtreedrag.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"
#include "zqtreeview.h"
#include "widget_confirmbox.h"
#include "widget_group_add.h"
#include "zqclientbaseaction.h"
#include "zqclientbasemenu.h"
#include "zqclientmsgpopup.h"
#include "zqdevtreeview.h"
#include "zqdialogbase.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zqtestprocess.h"
#include "zqthemechild.h"
#include "zqthemepath.h"

#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The views' own behaviour, apart from the page filters: every row of the tree is shown, device and custom
// groups in one view.
class AllRowsProxy : public zqtreemodelproxy
{
public:
    AllRowsProxy() : zqtreemodelproxy(0) {}

protected:
    bool filterAcceptsRow(int, const QModelIndex &) const override { return true; }
};

// A tree of two devices: recorder 1 (online, group 11, channels 101 to 104), camera 2 (offline, group 12,
// channel 201); the custom root with group 30 holding channel 301 (recorder 1, channel 2).
struct ViewTree
{
    zqEquipmentModel devices;
    zqtreemodel tree;
    AllRowsProxy proxy;
    zqgroupdata *root = nullptr;
    zqgroupdata *recorder = nullptr;
    zqgroupdata *camera = nullptr;
    zqgroupdata *customRoot = nullptr;
    zqgroupdata *favourites = nullptr;

    ViewTree()
    {
        tree.setEquipmentModel(&devices);
        addDevice(1, 11, QStringLiteral("Recorder"), DeviceIteminfo::DevNvr);
        addDevice(2, 12, QStringLiteral("Camera"), DeviceIteminfo::DevIpc);
        root = group(zqtreemodel::kDeviceRootId, nullptr, QStringLiteral("All devices"), zqgroupdata::NewGroup);
        root->setType(zqitemdata::RootNode);
        recorder = group(11, root, QStringLiteral("Recorder"), zqgroupdata::DeviceGroup);
        recorder->m_offline = false;
        for (quint64 no = 0; no < 4; ++no)
            channel(101 + no, 1, recorder, no, true);
        camera = group(12, root, QStringLiteral("Camera"), zqgroupdata::DeviceGroup);
        channel(201, 2, camera, 0, false);
        customRoot = group(zqtreemodel::kCustomRootId, nullptr, QStringLiteral("Custom groups"), zqgroupdata::NewGroup);
        customRoot->setType(zqitemdata::CustomGroupRoot);
        favourites = group(30, customRoot, QStringLiteral("Favourites"), zqgroupdata::CustomGroup);
        favourites->m_offline = false;
        channel(301, 1, favourites, 2, true);
        proxy.setSourceModel(&tree);
        proxy.update();
    }
    void addDevice(qint64 id, quint64 groupId, const QString &name, int type)
    {
        auto *device = new DeviceIteminfo;
        device->m_devType = type;
        device->m_id = id;
        device->m_groupId = groupId;
        device->m_name = name;
        devices.insertDevice(device, false);
    }
    zqgroupdata *group(quint64 id, zqgroupdata *parent, const QString &name, int type)
    {
        auto *node = new zqgroupdata;
        node->m_id = id;
        node->m_parentId = parent ? parent->m_id : 0;
        node->m_groupType = type;
        node->setName(name);
        tree.appendItem(node, parent);
        return node;
    }
    zqchanneldata *channel(quint64 id, quint64 deviceId, zqgroupdata *parent, quint64 no, bool online)
    {
        auto *node = new zqchanneldata;
        node->m_id = id;
        node->m_deviceId = deviceId;
        node->m_groupId = parent->m_id;
        node->m_channelNo = no;
        node->m_sortKey = no;
        node->m_online = online;
        node->setName(QStringLiteral("Cam %1").arg(no + 1));
        tree.appendItem(node, parent);
        return node;
    }
    zqchanneldata *find(quint64 id) const { return tree.findChannelById(id, zqtreemodel::AnyChannelAnyDevice); }
    // The proxy row of a node.
    QModelIndex viewIndex(zqitemdata *node) { return proxy.mapFromSource(tree.indexOfNode(node)); }
};

// Keeps the drag instead of running it.
class CapturingTreeView : public zqtreeview
{
public:
    QByteArray payload;
    int drags = 0;

protected:
    void execDrag(QDrag *drag) override
    {
        ++drags;
        payload = drag->mimeData()->data(QString::fromLatin1(zqtreedrag::kTreeFormat));
        drag->deleteLater();
    }
};

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A left press on the row and a move far enough to start a drag.
void dragRow(QAbstractItemView *view, const QModelIndex &index)
{
    const QPoint start = view->visualRect(index).center();
    sendMouse(view->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const QPoint end = start + QPoint(QApplication::startDragDistance() + 2, 2);
    sendMouse(view->viewport(), QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    sendMouse(view->viewport(), QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

// Takes every drag as its own, as a drag it started would be.
class OwnDragTreeView : public zqDevtreeview
{
protected:
    QObject *dragSource(const QDropEvent *) const override { return const_cast<OwnDragTreeView *>(this); }
};

// Answers the next modal dialog with the given action.
void answerDialog(const std::function<void(zqdialogbase *)> &answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

void answerName(const QString &name)
{
    answerDialog([name](zqdialogbase *dialog) {
        auto *content = qobject_cast<Widget_Group_Add *>(dialog->getContent());
        if (!content)
            return dialog->reject();
        content->nameEdit()->setText(name);
        content->okRequest();
    });
}

void answerYes()
{
    answerDialog([](zqdialogbase *dialog) { dialog->doneResponse(0, nullptr); });
}

// A drag entering the view, moving to the row and dropped there; the view takes every drag on entering.
void dropOn(QAbstractItemView *view, const QModelIndex &row, const QMimeData *mime)
{
    const QPoint pos = view->visualRect(row).center();
    QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
}

class Receiver : public QObject
{
public:
    QList<int> events;

protected:
    void customEvent(QEvent *event) override { events << int(event->type()); }
};

} // namespace

class tst_treeviews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void payloadRoundTrip();
    void foreignPayloadsAreRefused_data();
    void foreignPayloadsAreRefused();
    void dragsFollowTheSwitches_data();
    void dragsFollowTheSwitches();
    void hoverIsWrittenIntoTheModel();
    void branchesExpandOneLevel();
    void checkedChannelsAreCopiedOnce();
    void internalDropsAskTheModel_data();
    void internalDropsAskTheModel();
    void tableItemDrops_data();
    void tableItemDrops();
    void contextMenuFollowsTheRow_data();
    void contextMenuFollowsTheRow();
    void customGroupsAreMadeRenamedAndDeleted();
    void newGroupRefusals();
    void clicksReportChannelsAndDevices();
    void checkedChannelsAreImported();
    void groupNameIsNewAndNotEmpty_data();
    void groupNameIsNewAndNotEmpty();
    void screenshots_data();
    void screenshots();

private:
    void showView(QTreeView &view, ViewTree &t);
    QTemporaryDir m_dir;
};

void tst_treeviews::initTestCase()
{
    zqDbTestInit();
    qRegisterMetaType<ResultType>("ResultType");
    qRegisterMetaType<QList<zqchanneldata *>>("QList<zqchanneldata*>");
    qRegisterMetaType<QList<DeviceIteminfo *>>("QList<DeviceIteminfo*>");
    qRegisterMetaType<DeviceIteminfo *>("DeviceIteminfo*");
    QVERIFY(m_dir.isValid());
    // One encrypted open for the whole program.
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    g_loginMode = kLocalLoginMode;
}

void tst_treeviews::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_treeviews::showView(QTreeView &view, ViewTree &t)
{
    view.setModel(&t.proxy);
    if (auto *channels = qobject_cast<zqtreeview *>(&view))
        channels->setProxyModel(&t.proxy);
    if (auto *groups = qobject_cast<zqDevtreeview *>(&view))
        groups->setProxyModel(&t.proxy);
    view.resize(400, 500);
    view.expandAll();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

void tst_treeviews::payloadRoundTrip()
{
    ViewTree t;
    for (zqitemdata *node : {static_cast<zqitemdata *>(t.find(102)), static_cast<zqitemdata *>(t.favourites)}) {
        std::unique_ptr<QMimeData> mime(zqtreedrag::mimeFor(node, QString::fromLatin1(zqtreedrag::kTreeFormat)));
        QVERIFY(mime);
        const QByteArray payload = mime->data(QString::fromLatin1(zqtreedrag::kTreeFormat));
        QCOMPARE(payload.size(), zqtreedrag::kPayloadBytes);
        // Kind first, big-endian.
        QCOMPARE(payload.left(4), QByteArray::fromHex(node == t.favourites ? "00000002" : "00000003"));
        int kind = 0;
        QCOMPARE(zqtreedrag::resolve(mime.get(), QString::fromLatin1(zqtreedrag::kTreeFormat), &t.tree, &kind), node);
        QCOMPARE(kind, zqtreedrag::kindOf(node));
    }
    // Roots are never dragged.
    QVERIFY(!zqtreedrag::mimeFor(t.customRoot, QString::fromLatin1(zqtreedrag::kTreeFormat)));
}

void tst_treeviews::foreignPayloadsAreRefused_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("deleteChannel");
    const QByteArray good = zqtreedrag::encode(zqtreedrag::ChannelKind, 103);
    QByteArray foreignToken = good;
    foreignToken[foreignToken.size() - 1] = char(foreignToken.at(foreignToken.size() - 1) ^ 0x5a);
    // The original form: a kind and a node address, nothing else.
    QByteArray address;
    {
        QDataStream out(&address, QIODevice::WriteOnly);
        out << qint32(3) << qint64(reinterpret_cast<quintptr>(&address));
    }
    QTest::newRow("foreign token") << foreignToken << false;
    QTest::newRow("address only") << address << false;
    QTest::newRow("garbage") << QByteArray(zqtreedrag::kPayloadBytes, '\xff') << false;
    QTest::newRow("truncated") << good.left(good.size() - 1) << false;
    QTest::newRow("longer") << good + QByteArray(1, '\0') << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("unknown id") << zqtreedrag::encode(zqtreedrag::ChannelKind, 999) << false;
    QTest::newRow("group id as channel") << zqtreedrag::encode(zqtreedrag::ChannelKind, 30) << false;
    QTest::newRow("reserved kind") << zqtreedrag::encode(zqtreedrag::TopLevelKind, 11) << false;
    QTest::newRow("root as group") << zqtreedrag::encode(zqtreedrag::GroupKind, zqtreemodel::kDeviceRootId) << false;
    QTest::newRow("deleted node") << good << true;
}

void tst_treeviews::foreignPayloadsAreRefused()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, deleteChannel);
    ViewTree t;
    if (deleteChannel)
        t.tree.deleteChannel(103);
    QMimeData mime;
    mime.setData(QString::fromLatin1(zqtreedrag::kTreeFormat), payload);
    QVERIFY(!zqtreedrag::resolve(&mime, QString::fromLatin1(zqtreedrag::kTreeFormat), &t.tree));
    QVERIFY(!zqtreedrag::resolve(&mime, QString::fromLatin1(zqtreedrag::kTableItemFormat), &t.tree));
}

void tst_treeviews::dragsFollowTheSwitches_data()
{
    QTest::addColumn<bool>("devices");
    QTest::addColumn<bool>("channels");
    QTest::addColumn<quint64>("row");  // channel id, or group id + 100000
    QTest::addColumn<int>("kind");     // 0: no drag
    QTest::newRow("channel, channel drags") << false << true << quint64(102) << int(zqtreedrag::ChannelKind);
    QTest::newRow("channel in custom group") << false << true << quint64(301) << int(zqtreedrag::ChannelKind);
    QTest::newRow("device group, channel drags only") << false << true << quint64(100011) << 0;
    QTest::newRow("device group, device drags") << true << false << quint64(100011) << int(zqtreedrag::GroupKind);
    QTest::newRow("custom group, device drags") << true << false << quint64(100030) << int(zqtreedrag::GroupKind);
    QTest::newRow("channel, device drags only") << true << false << quint64(102) << 0;
    QTest::newRow("root, all drags") << true << true << quint64(100001) << 0;
    QTest::newRow("nothing switched on") << false << false << quint64(102) << 0;
}

void tst_treeviews::dragsFollowTheSwitches()
{
    QFETCH(bool, devices);
    QFETCH(bool, channels);
    QFETCH(quint64, row);
    QFETCH(int, kind);
    ViewTree t;
    CapturingTreeView view;
    view.setDeviceDragEnabled(devices);
    view.setChannelDragEnabled(channels);
    showView(view, t);
    zqitemdata *node = row > 100000 ? static_cast<zqitemdata *>(t.tree.findGroupById(row - 100000))
                                    : static_cast<zqitemdata *>(t.find(row));
    const QModelIndex index = t.viewIndex(node);
    QVERIFY(index.isValid());
    dragRow(&view, index);
    QCOMPARE(view.drags, kind ? 1 : 0);
    if (!kind)
        return;
    int readKind = 0;
    QCOMPARE(zqtreedrag::resolve(view.payload, &t.tree, &readKind), node);
    QCOMPARE(readKind, kind);
}

void tst_treeviews::hoverIsWrittenIntoTheModel()
{
    ViewTree t;
    CapturingTreeView view;
    view.setChannelDragEnabled(true);
    showView(view, t);
    // A short movement with the button held starts no drag but the hover follows.
    const QPoint onCamera = view.visualRect(t.viewIndex(t.camera)).center();
    sendMouse(view.viewport(), QEvent::MouseButtonPress, onCamera, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view.viewport(), QEvent::MouseMove, onCamera + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, onCamera, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view.drags, 0);
    QCOMPARE(QModelIndex(t.tree.m_viewHoverIndex), t.tree.indexOfNode(t.camera));
    QCOMPARE(t.tree.m_hoverGroupState, 1);
    const QPoint onRecorder = view.visualRect(t.viewIndex(t.recorder)).center();
    sendMouse(view.viewport(), QEvent::MouseMove, onRecorder, Qt::NoButton, Qt::NoButton);
    QCOMPARE(QModelIndex(t.tree.m_viewHoverIndex), t.tree.indexOfNode(t.recorder));
    QCOMPARE(t.tree.m_hoverGroupState, 0);
    // Custom groups and channels carry no group state.
    sendMouse(view.viewport(), QEvent::MouseMove, view.visualRect(t.viewIndex(t.favourites)).center(), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(t.tree.m_hoverGroupState, -1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    QVERIFY(!t.tree.m_viewHoverIndex.isValid());
}

void tst_treeviews::branchesExpandOneLevel()
{
    ViewTree t;
    zqtreeview view;
    showView(view, t);
    view.collapseAll();
    view.setCurrentIndex(t.viewIndex(t.root));
    view.expandGroup();
    QVERIFY(view.isExpanded(t.viewIndex(t.root)));
    QVERIFY(view.isExpanded(t.viewIndex(t.recorder)));
    view.collapseGroup();
    QVERIFY(!view.isExpanded(t.viewIndex(t.root)));
    QVERIFY(!view.isExpanded(t.viewIndex(t.recorder)));
    // The current row's editor closes, whichever index the signal names.
    const QModelIndex lobby = t.viewIndex(t.find(102));
    view.setCurrentIndex(lobby);
    view.openEditRes(lobby);
    QVERIFY(view.isPersistentEditorOpen(lobby));
    view.closeEditRes(t.viewIndex(t.find(101)));
    QVERIFY(!view.isPersistentEditorOpen(lobby));
}

void tst_treeviews::checkedChannelsAreCopiedOnce()
{
    ViewTree t;
    zqtreeview view;
    showView(view, t);
    QSignalSpy waits(&view, &zqtreeview::StartWaitForDialg);
    // Channel 2 of the recorder is in the group already; channel 3 is new.
    t.find(103)->setRoleState(zqtreeview::kCopyCheckRole, Qt::Checked);
    t.find(104)->setRoleState(zqtreeview::kCopyCheckRole, Qt::Checked);
    view.setCurrentIndex(t.viewIndex(t.favourites));
    Receiver receiver;
    view.addChildChannels(&receiver);
    QCOMPARE(waits.count(), 1);
    QCOMPARE(view.newChannels().size(), 1);
    const zqchanneldata *copy = view.newChannels().first();
    QCOMPARE(copy->m_deviceId, quint64(1));
    QCOMPARE(copy->m_channelNo, quint64(3));
    QCOMPARE(copy->m_groupId, quint64(30));
    QCOMPARE(copy->m_text2, QStringLiteral("Favourites"));
    QCOMPARE(t.find(103)->roleState(zqtreeview::kCopyCheckRole), 0);
    QCOMPARE(t.find(104)->roleState(zqtreeview::kCopyCheckRole), 0);
    ZQ_TRY_VERIFY(!receiver.events.isEmpty());
    QVERIFY(copy->m_id != 0);
    // Nothing checked: nothing written, nothing emitted.
    view.addChildChannels(&receiver);
    QCOMPARE(waits.count(), 1);
    // A channel row is no target.
    t.find(101)->setRoleState(zqtreeview::kCopyCheckRole, Qt::Checked);
    view.setCurrentIndex(t.viewIndex(t.find(102)));
    view.addChildChannels(&receiver);
    QCOMPARE(waits.count(), 1);
}

namespace {
// Rows of the drop tables: a channel by id, a group by id + 100000.
zqitemdata *nodeOf(ViewTree &t, quint64 row)
{
    return row > 100000 ? static_cast<zqitemdata *>(t.tree.findGroupById(row - 100000))
                        : static_cast<zqitemdata *>(t.find(row));
}
} // namespace

void tst_treeviews::internalDropsAskTheModel_data()
{
    QTest::addColumn<quint64>("source");
    QTest::addColumn<quint64>("target");
    QTest::addColumn<bool>("asked");
    QTest::newRow("channel onto a group of channels") << quint64(102) << quint64(100030) << true;
    QTest::newRow("channel onto a channel") << quint64(102) << quint64(301) << true;
    QTest::newRow("channel onto its own group") << quint64(102) << quint64(100011) << false;
    QTest::newRow("channel onto a group of groups") << quint64(102) << quint64(100002) << false;
    QTest::newRow("group onto a channel") << quint64(100030) << quint64(101) << false;
    QTest::newRow("group onto a group of channels") << quint64(100030) << quint64(100011) << false;
    QTest::newRow("group onto itself") << quint64(100030) << quint64(100030) << false;
    QTest::newRow("group onto its descendant") << quint64(100032) << quint64(100031) << false;
    QTest::newRow("group onto a sibling holding its name") << quint64(100030) << quint64(100032) << false;
    QTest::newRow("group onto a group of groups") << quint64(100031) << quint64(100002) << true;
}

void tst_treeviews::internalDropsAskTheModel()
{
    QFETCH(quint64, source);
    QFETCH(quint64, target);
    QFETCH(bool, asked);
    ViewTree t;
    // Yard > Inner, Favourites.
    zqgroupdata *yard = t.group(32, t.customRoot, QStringLiteral("Yard"), zqgroupdata::CustomGroup);
    t.group(31, yard, QStringLiteral("Inner"), zqgroupdata::CustomGroup);
    t.group(33, yard, QStringLiteral("Favourites"), zqgroupdata::CustomGroup);
    t.proxy.update();
    OwnDragTreeView view;
    showView(view, t);
    QSignalSpy requests(&view, &zqDevtreeview::dragInModReq);
    const QModelIndex from = t.viewIndex(nodeOf(t, source));
    const QModelIndex to = t.viewIndex(nodeOf(t, target));
    QVERIFY(from.isValid() && to.isValid());
    sendMouse(view.viewport(), QEvent::MouseButtonPress, view.visualRect(from).center(), Qt::LeftButton,
              Qt::LeftButton);
    QCOMPARE(view.currentIndex(), from);
    QMimeData mime;
    dropOn(&view, to, &mime);
    QCOMPARE(requests.count(), asked ? 1 : 0);
    QVERIFY(!t.tree.m_dropIndex.isValid());
    if (!asked)
        return;
    QCOMPARE(requests.first().at(0).toModelIndex(), t.tree.indexOfNode(nodeOf(t, source)));
    QCOMPARE(requests.first().at(1).toModelIndex(), t.tree.indexOfNode(nodeOf(t, target)));
}

void tst_treeviews::tableItemDrops_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<quint64>("target");
    QTest::addColumn<bool>("asked");
    const QByteArray lobby = zqtreedrag::encode(zqtreedrag::ChannelKind, 102);
    QByteArray foreign = lobby;
    foreign[foreign.size() - 1] = char(foreign.at(foreign.size() - 1) ^ 0x01);
    QByteArray address(8, '\0');
    const quintptr where = reinterpret_cast<quintptr>(&address);
    memcpy(address.data(), &where, sizeof where);
    QTest::newRow("channel onto a custom group") << lobby << quint64(100030) << true;
    QTest::newRow("channel onto its own group") << lobby << quint64(100011) << false;
    QTest::newRow("channel onto its own row") << lobby << quint64(102) << false;
    QTest::newRow("foreign token") << foreign << quint64(100030) << false;
    QTest::newRow("node address") << address << quint64(100030) << false;
    QTest::newRow("garbage") << QByteArray(zqtreedrag::kPayloadBytes, 'x') << quint64(100030) << false;
    QTest::newRow("unknown id") << zqtreedrag::encode(zqtreedrag::ChannelKind, 4242) << quint64(100030) << false;
    QTest::newRow("a group") << zqtreedrag::encode(zqtreedrag::GroupKind, 11) << quint64(100030) << false;
    QTest::newRow("no payload") << QByteArray() << quint64(100030) << false;
}

void tst_treeviews::tableItemDrops()
{
    QFETCH(QByteArray, payload);
    QFETCH(quint64, target);
    QFETCH(bool, asked);
    ViewTree t;
    zqDevtreeview view;
    showView(view, t);
    QSignalSpy requests(&view, &zqDevtreeview::dragInModReq);
    QMimeData mime;
    if (!payload.isEmpty())
        mime.setData(QString::fromLatin1(zqtreedrag::kTableItemFormat), payload);
    dropOn(&view, t.viewIndex(nodeOf(t, target)), &mime);
    QCOMPARE(requests.count(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(requests.first().at(0).toModelIndex(), t.tree.indexOfNode(t.find(102)));
        QCOMPARE(requests.first().at(1).toModelIndex(), t.tree.indexOfNode(t.favourites));
    }
}

void tst_treeviews::contextMenuFollowsTheRow_data()
{
    QTest::addColumn<quint64>("row");  // 0: below the rows
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("canNew");
    QTest::addColumn<bool>("canEdit");
    QTest::newRow("no row") << quint64(0) << true << true << false;
    QTest::newRow("group") << quint64(100030) << true << true << true;
    QTest::newRow("channel") << quint64(301) << true << false << true;
    QTest::newRow("custom root") << quint64(100002) << true << true << false;
    QTest::newRow("device root") << quint64(100001) << false << false << false;
}

void tst_treeviews::contextMenuFollowsTheRow()
{
    QFETCH(quint64, row);
    QFETCH(bool, menu);
    QFETCH(bool, canNew);
    QFETCH(bool, canEdit);
    ViewTree t;
    zqDevtreeview view;
    showView(view, t);
    const QPoint pos = row ? view.visualRect(t.viewIndex(nodeOf(t, row))).center()
                           : QPoint(5, view.viewport()->height() - 5);
    QContextMenuEvent off(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view.viewport(), &off);
    QVERIFY(!view.contextMenu()->isVisible());
    view.m_contextMenuEnabled = true;
    QContextMenuEvent on(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view.viewport(), &on);
    QCOMPARE(view.contextMenu()->isVisible(), menu);
    if (!menu)
        return;
    QCOMPARE(view.newGroupAction()->isEnabled(), canNew);
    QCOMPARE(view.modifyAction()->isEnabled(), canEdit);
    QCOMPARE(view.deleteAction()->isEnabled(), canEdit);
    view.contextMenu()->hide();
}

void tst_treeviews::customGroupsAreMadeRenamedAndDeleted()
{
    ViewTree t;
    zqDevtreeview view;
    showView(view, t);
    view.m_contextMenuEnabled = true;
    const auto storedNames = [] {
        QStringList names;
        for (const QVariant &name : zqQueryColumn(QStringLiteral("base"),
                                                  QStringLiteral("SELECT Name FROM TGroup WHERE GroupType = 2")))
            names << name.toString();
        names.sort();
        return names;
    };
    const QStringList before = storedNames();
    // New group through the context menu on the custom root.
    const QPoint onRoot = view.visualRect(t.viewIndex(t.customRoot)).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onRoot, view.viewport()->mapToGlobal(onRoot));
    QApplication::sendEvent(view.viewport(), &menu);
    answerName(QStringLiteral("Garage"));
    view.newGroupAction()->trigger();
    view.contextMenu()->hide();
    zqgroupdata *garage = nullptr;
    for (zqitemdata *child : t.customRoot->m_children)
        if (child->getName() == QStringLiteral("Garage"))
            garage = static_cast<zqgroupdata *>(child);
    QVERIFY(garage);
    QCOMPARE(garage->m_groupType, int(zqgroupdata::CustomGroup));
    QVERIFY(!garage->m_offline);
    ZQ_TRY_COMPARE(storedNames(), QStringList(before) << QStringLiteral("Garage"));
    // Renamed on its row.
    t.proxy.update();
    view.setCurrentIndex(t.viewIndex(garage));
    answerName(QStringLiteral("Carport"));
    view.OnTriggeredModify();
    QCOMPARE(garage->getName(), QStringLiteral("Carport"));
    ZQ_TRY_COMPARE(storedNames(), QStringList(before) << QStringLiteral("Carport"));
    // Deleted after the confirmation.
    const quint64 id = garage->m_id;
    answerYes();
    view.OnTriggeredDelete();
    QVERIFY(!t.tree.findGroupById(id));
    ZQ_TRY_COMPARE(storedNames(), before);
}

void tst_treeviews::newGroupRefusals()
{
    ViewTree t;
    zqDevtreeview view;
    showView(view, t);
    // A group that holds channels cannot hold groups.
    view.setCurrentIndex(t.viewIndex(t.favourites));
    view.OnTriggeredNewGroup();
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(1796));
    // Four levels below the custom root at most.
    zqgroupdata *level = t.customRoot;
    for (quint64 depth = 1; depth <= 4; ++depth)
        level = t.group(40 + depth, level, QStringLiteral("L%1").arg(depth), zqgroupdata::CustomGroup);
    t.proxy.update();
    view.expandAll();
    view.setCurrentIndex(t.viewIndex(level));
    view.OnTriggeredNewGroup();
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(3650));
    // Neither a group nor the custom root.
    view.setCurrentIndex(t.viewIndex(t.find(101)));
    view.OnTriggeredNewGroup();
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(1724));
    view.setCurrentIndex(t.viewIndex(t.root));
    view.delCurGroup();
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(193));
    zqclientmsgpopup::getInstance()->close();
}

void tst_treeviews::clicksReportChannelsAndDevices()
{
    ViewTree t;
    zqDevtreeview view;
    showView(view, t);
    QSignalSpy all(&view, &zqDevtreeview::showAllchannel);
    QSignalSpy channels(&view, &zqDevtreeview::showDevChannel);
    QSignalSpy devices(&view, &zqDevtreeview::showDeviceList);
    QSignalSpy speaker(&view, &zqDevtreeview::showSpeakerDev);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(t.viewIndex(t.root)).center());
    QCOMPARE(all.count(), 1);
    QCOMPARE(all.first().first().value<QList<zqchanneldata *>>().size(), 5);
    QCOMPARE(channels.count(), 0);
    QCOMPARE(devices.count(), 1);
    const auto listed = devices.first().first().value<QList<DeviceIteminfo *>>();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.first()->m_id, qint64(1));
    QCOMPARE(speaker.count(), 1);
    QVERIFY(!speaker.first().first().value<DeviceIteminfo *>());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(t.viewIndex(t.recorder)).center());
    QCOMPARE(channels.count(), 1);
    QCOMPARE(channels.last().first().value<QList<zqchanneldata *>>().size(), 4);
    QCOMPARE(view.clickedChannels().size(), 4);
    // The custom root reports nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(t.viewIndex(t.customRoot)).center());
    QCOMPARE(all.count(), 2);
    // The hovered row's buttons: hidden on the roots.
    sendMouse(view.viewport(), QEvent::MouseMove, view.visualRect(t.viewIndex(t.customRoot)).center(), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(QModelIndex(t.tree.m_buttonHoverIndex), t.tree.indexOfNode(t.customRoot));
    QVERIFY(t.tree.m_hoverButtonsHidden);
    sendMouse(view.viewport(), QEvent::MouseMove, view.visualRect(t.viewIndex(t.favourites)).center(), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(QModelIndex(t.tree.m_buttonHoverIndex), t.tree.indexOfNode(t.favourites));
    QVERIFY(!t.tree.m_hoverButtonsHidden);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    QVERIFY(!t.tree.m_buttonHoverIndex.isValid());
}

void tst_treeviews::checkedChannelsAreImported()
{
    ViewTree t;
    zqgroupdata *empty = t.group(34, t.customRoot, QStringLiteral("Empty"), zqgroupdata::CustomGroup);
    t.proxy.update();
    zqDevtreeview view;
    showView(view, t);
    QSignalSpy waits(&view, &zqDevtreeview::StartWaitForDialg);
    Receiver receiver;
    for (quint64 id : {101, 103})
        t.find(id)->setRoleState(zqDevtreeview::kImportCheckRole, Qt::Checked);
    // By device into a group of channels, and into a root: refused, nothing changes.
    view.setCurrentIndex(t.viewIndex(t.favourites));
    view.addCheckedChannels(&receiver, true);
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(1796));
    view.setCurrentIndex(t.viewIndex(t.customRoot));
    view.addCheckedChannels(&receiver, false);
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(1723));
    zqclientmsgpopup::getInstance()->close();
    QCOMPARE(t.find(101)->roleState(zqDevtreeview::kImportCheckRole), int(Qt::Checked));
    QCOMPARE(waits.count(), 0);
    // Directly into an empty group.
    view.setCurrentIndex(t.viewIndex(empty));
    view.addCheckedChannels(&receiver, false);
    QCOMPARE(waits.count(), 1);
    QCOMPARE(view.newChannels().size(), 2);
    QCOMPARE(view.newChannels().at(0)->getName(), QStringLiteral("CH1_Recorder"));
    QCOMPARE(view.newChannels().at(1)->m_channelNo, quint64(2));
    for (const zqchanneldata *copy : view.newChannels())
        QCOMPARE(copy->m_groupId, quint64(34));
    for (quint64 id : {101, 103})
        QCOMPARE(t.find(id)->roleState(zqDevtreeview::kImportCheckRole), int(Qt::Unchecked));
    ZQ_TRY_VERIFY(!receiver.events.isEmpty());
    // Nothing checked any more: nothing written, nothing emitted.
    view.addCheckedChannels(&receiver, false);
    QCOMPARE(waits.count(), 1);
}

void tst_treeviews::groupNameIsNewAndNotEmpty_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("refusal");  // 0: accepted
    QTest::addColumn<QString>("name");
    QTest::newRow("new") << QStringLiteral("Garage") << 0 << QStringLiteral("Garage");
    QTest::newRow("spaces around") << QStringLiteral("  Garage ") << 0 << QStringLiteral("Garage");
    QTest::newRow("other case") << QStringLiteral("lobby") << 0 << QStringLiteral("lobby");
    QTest::newRow("empty") << QString() << int(Widget_Group_Add::kEmptyNameText) << QString();
    QTest::newRow("spaces only") << QStringLiteral("   ") << int(Widget_Group_Add::kEmptyNameText) << QString();
    QTest::newRow("used") << QStringLiteral("Lobby") << int(Widget_Group_Add::kNameUsedText) << QStringLiteral("Lobby");
}

void tst_treeviews::groupNameIsNewAndNotEmpty()
{
    QFETCH(QString, entered);
    QFETCH(int, refusal);
    QFETCH(QString, name);
    Widget_Group_Add dialog({QStringLiteral("Lobby"), QStringLiteral("Yard")});
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    dialog.nameEdit()->setText(entered);
    dialog.okRequest();
    QCOMPARE(done.count(), refusal ? 0 : 1);
    QCOMPARE(dialog.lastRefusal(), refusal ? getLangText(refusal) : QString());
    QCOMPARE(dialog.getName(), name);
    if (!refusal)
        QCOMPARE(done.first().first().toInt(), 1);
}

void tst_treeviews::screenshots_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

// Each theme in a process of its own, since a process reads its theme once.
void tst_treeviews::screenshots()
{
    QFETCH(int, skin);
    QVERIFY2(!zqArtifactDir().isEmpty(), "ZQ_ARTIFACT_DIR names the folder of the pictures");
    const zqChildResult r = zqRunThemeChild(skin, zqArtifactDir(), 120000);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    QVERIFY(!QImage(QStringLiteral("%1/treeview_%2.png").arg(zqArtifactDir(), zqThemeTitle(skin))).isNull());
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc < 4)
        return 2;
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    const zqThemeChild child = zqStartThemeChild(argv);
    ViewTree t;
    t.tree.setIconSource([](zqtreenodehost::IconKind kind, int state, bool) {
        switch (kind) {
        case zqtreenodehost::ChannelIcon:
            return QIcon(getPngPath(state == 1   ? QStringLiteral("model/ch_online")
                                    : state == 2 ? QStringLiteral("model/ch_online+play")
                                                 : QStringLiteral("model/ch_offline")));
        case zqtreenodehost::GroupIcon:
            return QIcon(getPngPath(state ? QStringLiteral("model/grp_offline") : QStringLiteral("model/grp_online")));
        case zqtreenodehost::RootIcon:
            return QIcon(getPngPath(QStringLiteral("model/grp_root")));
        default:
            return QIcon(getPngPath(QStringLiteral("model/ch_nopermission")));
        }
    });
    for (zqchanneldata *channel : t.tree.getAllChannels(zqtreemodel::AnyChannelAnyDevice))
        channel->setPreviewState(channel->m_online ? 1 : 0, false, zqchanneldata::PREVIEW_MAINVIEW);
    t.find(102)->setPreviewState(2, false, zqchanneldata::PREVIEW_MAINVIEW);
    zqtreeview view;
    view.setModel(&t.proxy);
    view.setProxyModel(&t.proxy);
    view.setScale(1.0);
    view.resize(320, 420);
    view.expandAll();
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 3;
    // The row under the mouse as a page's delegate sees it.
    view.setCurrentIndex(t.viewIndex(t.find(103)));
    QCoreApplication::processEvents();
    const QImage image = view.grab().toImage();
    if (zqDistinctColours(image) < 20)
        return 4;
    return image.save(QStringLiteral("%1/treeview_%2.png").arg(child.folder, child.theme())) ? 0 : 5;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_treeviews)
#include "tst_treeviews.moc"
