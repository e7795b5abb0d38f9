#include "zqtesthome.h"
#include "zqliveusers.h"

#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "liveviewstatus.h"
#include "previewtree.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "previewvideoregistry.h"
#include "windowstatusrecord.h"
#include "zqchanneldata.h"
#include "zqclientbasewidget.h"
#include "zqclientconfig.h"
#include "zqclientdroplistwidget.h"
#include "zqclientmsgpopup.h"
#include "zqclientstackedwidget.h"
#include "zqcurrentuser.h"
#include "zqdatabase.h"
#include "zqdevparamwrap.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtreedrag.h"
#include "zqtreemodel.h"
#include "zquser.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"

#include <QDataStream>
#include <QDrag>
#include <QSortFilterProxyModel>
#include <QHBoxLayout>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A layout of the test's own, so that the cases do not depend on the order of the manager's table.
struct Cell
{
    int row, column, size;
};

std::unique_ptr<zqVideoScreenLayout> makeLayout(int rows, int columns, const QList<Cell> &blocks = {}, bool custom = false)
{
    auto layout = std::make_unique<zqVideoScreenLayout>(quint8(rows), quint8(columns));
    if (!custom) {
        for (const Cell &b : blocks)
            layout->mergeCells(quint8(b.row), quint8(b.column), quint8(b.size));
        return layout;
    }
    // The same blocks as an edited layout keeps them: spans on the block's first cell, 0 on the cells it covers.
    QList<ScreenElement> cells;
    for (int i = 0; i < rows * columns; ++i)
        cells << ScreenElement{};
    for (const Cell &b : blocks) {
        for (int r = b.row; r < b.row + b.size; ++r)
            for (int c = b.column; c < b.column + b.size; ++c)
                cells[r * columns + c].value = 0;
        ScreenElement &first = cells[b.row * columns + b.column];
        first.value = 1;
        first.rowSpan = first.columnSpan = b.size;
    }
    layout->setCustomLayout(cells, rows, columns);
    return layout;
}

int indexOf(const zqvideoscreen &wall, PreviewVideoFrame *frame) { return int(wall.videoFrames().indexOf(frame)); }

QList<int> visibleIndexes(const zqvideoscreen &wall)
{
    QList<int> shown;
    for (int i = 0; i < wall.videoFrames().size(); ++i)
        if (wall.videoFrames().at(i)->isVisible())
            shown << i;
    return shown;
}

QList<int> range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

// The windows that hold a channel.
QList<int> holding(const zqvideoscreen &wall)
{
    QList<int> used;
    for (int i = 0; i < wall.videoFrames().size(); ++i)
        if (wall.videoFrames().at(i)->channel())
            used << i;
    return used;
}

// A tree whose channels find their devices in the test's own list.
class TestTree : public zqtreemodel
{
public:
    using zqtreemodel::zqtreemodel;
    QHash<quint64, DeviceIteminfo *> devices;
    DeviceIteminfo *deviceById(quint64 id) const override { return devices.value(id); }
};

zqgroupdata *makeGroup(quint64 id, const QString &name, int kind = zqitemdata::GroupNode)
{
    auto *group = new zqgroupdata;
    group->m_id = id;
    group->setName(name);
    group->setType(kind);
    return group;
}

zqchanneldata *makeChannel(quint64 id, quint64 deviceId, quint64 channelNo, quint64 groupId)
{
    auto *channel = new zqchanneldata;
    channel->m_id = id;
    channel->m_deviceId = deviceId;
    channel->m_groupId = groupId;
    channel->m_channelNo = channelNo;
    channel->setName(QStringLiteral("CH%1").arg(channelNo + 1));
    channel->setType(zqitemdata::ChannelNode);
    return channel;
}

QString lastMessage() { return zqclientmsgpopup::getInstance()->message(); }
void clearMessage() { zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-")); }

// A tree payload that names a node with another process's token.
QByteArray forgedPayload(quint64 id)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint32(zqtreedrag::ChannelKind) << id;
    out.writeRawData(QByteArray(zqtreedrag::kTokenBytes, '\7').constData(), zqtreedrag::kTokenBytes);
    return payload;
}

// A device tree whose drags are kept instead of run, as the platform's drag loop would wait for a drop.
class KeptDragTree : public PreviewTree
{
public:
    using PreviewTree::PreviewTree;
    std::unique_ptr<QMimeData> kept;
protected:
    void execDrag(QDrag *drag) override
    {
        kept.reset(new QMimeData);
        for (const QString &format : drag->mimeData()->formats())
            kept->setData(format, drag->mimeData()->data(format));
    }
};

// The owner structure a live page gives its wall: the wall in the first page of a stacked widget.
struct OwnedWall
{
    explicit OwnedWall(int kind)
    {
        stacked = new zqclientstackedwidget(&owner);
        auto *page = new zqclientbasewidget;
        auto *box = new QHBoxLayout(page);
        box->setContentsMargins(0, 0, 0, 0);
        stacked->addWidget(page);
        wall = new zqvideoscreen(kind, page);
        box->addWidget(wall, 1);
        owner.resize(400, 300);
        stacked->resize(400, 300);
        owner.show();
    }
    QWidget owner;
    zqclientstackedwidget *stacked = nullptr;
    zqvideoscreen *wall = nullptr;
};
} // namespace

Q_DECLARE_METATYPE(Cell)

class tst_videowall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layouts_data();
    void layouts();
    void paging_data();
    void paging();
    void selection();
    void maximizeAndRestore();
    void fullScreen();

    void openOneChannel_data();
    void openOneChannel();
    void openListStopsAtWindowLimit_data();
    void openListStopsAtWindowLimit();
    void openListKeepsHeldWindowsFirst();
    void groupRefusals_data();
    void groupRefusals();
    void currentDevice_data();
    void currentDevice();
    void rootOpensEveryGroup();
    void drops_data();
    void drops();
    void treeDragReachesWall();
    void swaps();
    void delayedBatches();
    void restoreAcrossSessions();
    void restoreRefusesBadEntries();

    void init();
    void cleanupTestCase();

private:
    // Device 11 with four channels in group 11, device 22 with two in group 22, under the root.
    void buildTree();
    void denyPreview(DeviceIteminfo *device, quint64 channelNo);
    zqchanneldata *treeChannel(quint64 id) const { return m_tree->findChannelById(id, zqtreemodel::AnyChannelAnyDevice); }

    // Puts a channel into the windows named, making windows as needed.
    void fill(zqvideoscreen &wall, const QList<int> &indexes);
    // Shows the wall at that size with the layout and channels in the windows named.
    void showFilled(zqvideoscreen &wall, const QSize &size, zqVideoScreenLayout *layout, const QList<int> &indexes);

    QList<zqchanneldata *> m_channels;
    TestTree *m_tree = nullptr;
    QList<DeviceIteminfo *> m_devices;
    zqgroupdata *m_root = nullptr;
    zqgroupdata *m_group11 = nullptr;
    QWidget m_dragSource;
};

void tst_videowall::initTestCase()
{
    qRegisterMetaType<PreviewVideoFrame *>();
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    buildTree();
    for (int i = 0; i < 24; ++i) {
        auto *ch = new zqchanneldata(this);
        ch->m_channelNo = quint64(i);
        m_channels << ch;
    }
}

void tst_videowall::fill(zqvideoscreen &wall, const QList<int> &indexes)
{
    for (int i : indexes) {
        while (wall.videoFrames().size() <= i) {
            // Windows beyond the page come from laying out a later page, as channel opening does.
            wall.showPage(int(wall.videoFrames().size()));
        }
        wall.videoFrames().at(i)->setChannel(m_channels.at(i % m_channels.size()));
    }
    wall.firstScreenPage();
}

void tst_videowall::showFilled(zqvideoscreen &wall, const QSize &size, zqVideoScreenLayout *layout,
                               const QList<int> &indexes)
{
    wall.resize(size);
    wall.show();
    wall.setScreenLayout(layout);
    fill(wall, indexes);
}

void tst_videowall::layouts_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<Cell>>("blocks");
    QTest::addColumn<int>("windows");
    // Rows and columns the first window spans.
    QTest::addColumn<int>("span");
    QTest::newRow("1x1") << false << 1 << 1 << QList<Cell>{} << 1 << 1;
    QTest::newRow("2x2") << false << 2 << 2 << QList<Cell>{} << 4 << 1;
    QTest::newRow("4x4") << false << 4 << 4 << QList<Cell>{} << 16 << 1;
    QTest::newRow("3x3 with a 2x2 block") << false << 3 << 3 << QList<Cell>{{0, 0, 2}} << 6 << 2;
    QTest::newRow("4x4 with a 3x3 block") << false << 4 << 4 << QList<Cell>{{0, 0, 3}} << 8 << 3;
    QTest::newRow("custom 2x3 with a 2x2 block") << true << 2 << 3 << QList<Cell>{{0, 0, 2}} << 3 << 2;
    QTest::newRow("custom 3x4 with a 2x2 block inside") << true << 3 << 4 << QList<Cell>{{1, 1, 2}} << 9 << 1;
}

// A layout makes exactly the windows of its page, sized by their cells; a smaller layout keeps the windows.
void tst_videowall::layouts()
{
    QFETCH(bool, custom);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<Cell>, blocks);
    QFETCH(int, windows);
    QFETCH(int, span);
    zqvideoscreen wall(0, nullptr);
    QVERIFY(wall.videoFrames().isEmpty());
    wall.resize(480, 360);
    wall.show();
    auto layout = makeLayout(rows, columns, blocks, custom);
    QSignalSpy oneWindow(&wall, &zqvideoscreen::ChangeLayoutStatusReq);
    QSignalSpy pages(&wall, &zqvideoscreen::updatePageInfoRequest);
    wall.setScreenLayout(layout.get());
    QCOMPARE(wall.videoFrames().size(), windows);
    QCOMPARE(visibleIndexes(wall), range(0, windows - 1));
    QCOMPARE(oneWindow.last().at(0).toBool(), rows == 1 && columns == 1);
    QCOMPARE(pages.last(), (QList<QVariant>{0, 1}));
    const int cellWidth = 480 / columns;
    const int cellHeight = 360 / rows;
    const QRect first = wall.videoFrames().first()->geometry();
    QCOMPARE(first.topLeft(), QPoint(0, 0));
    QVERIFY2(qAbs(first.width() - span * cellWidth) <= 2, qPrintable(QString::number(first.width())));
    QVERIFY2(qAbs(first.height() - span * cellHeight) <= 2, qPrintable(QString::number(first.height())));
    QCOMPARE(wall.videoFrames().last()->geometry().bottomRight(), QPoint(479, 359));

    // Back to a one-window layout: the windows stay, only the first shows.
    auto single = makeLayout(1, 1);
    wall.setScreenLayout(single.get());
    QCOMPARE(wall.videoFrames().size(), windows);
    QCOMPARE(visibleIndexes(wall), QList<int>{0});
    QCOMPARE(wall.videoFrames().first()->geometry(), QRect(0, 0, 480, 360));
}

void tst_videowall::paging_data()
{
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<QString>("steps");
    // First window of the page after each step.
    QTest::addColumn<QList<int>>("firsts");
    QTest::addColumn<int>("pageCount");
    QTest::newRow("empty wall stays on page 0") << QList<int>{} << "nlp" << QList<int>{0, 0, 0} << 1;
    QTest::newRow("last, then next wraps") << QList<int>{0, 9} << "ln" << QList<int>{8, 0} << 3;
    QTest::newRow("prev from page 0 goes to the last") << QList<int>{0, 9} << "pp" << QList<int>{8, 4} << 3;
    QTest::newRow("next walks the used pages") << QList<int>{0, 5, 13} << "nnnnf" << QList<int>{4, 8, 12, 0, 0} << 4;
}

// Paging moves by a page within the used windows, wraps at both ends and selects a window of the page.
void tst_videowall::paging()
{
    QFETCH(QList<int>, used);
    QFETCH(QString, steps);
    QFETCH(QList<int>, firsts);
    QFETCH(int, pageCount);
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    showFilled(wall, {400, 300}, layout.get(), used);
    wall.setSelectedVideo(wall.videoFrames().first());
    QCOMPARE(wall.pageCount(), pageCount);
    QSignalSpy pages(&wall, &zqvideoscreen::updatePageInfoRequest);
    for (int i = 0; i < steps.size(); ++i) {
        switch (steps.at(i).toLatin1()) {
        case 'n': wall.nextScreenPage(); break;
        case 'p': wall.prevScreenPage(); break;
        case 'l': wall.lastScreenPage(); break;
        default: wall.firstScreenPage(); break;
        }
        const int first = firsts.at(i);
        QCOMPARE(wall.firstIndex(), first);
        QCOMPARE(visibleIndexes(wall), range(first, first + 3));
        QCOMPARE(indexOf(wall, wall.selectedVideo()), first);
        QCOMPARE(pages.last(), (QList<QVariant>{first / 4, pageCount}));
    }
}

// One window is selected at a time; selecting a window of another page shows that page; the selection of another
// wall's window is not taken for one of ours.
void tst_videowall::selection()
{
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    showFilled(wall, {400, 300}, layout.get(), {0, 6});
    QSignalSpy status(&wall, &zqvideoscreen::curVideoStatusChanged);
    QSignalSpy tree(&wall, &zqvideoscreen::syncGroupTreeRequest);
    const auto frames = wall.videoFrames();
    QTest::mouseClick(frames.at(1), Qt::LeftButton);
    QCOMPARE(wall.selectedVideo(), frames.at(1));
    QVERIFY(frames.at(1)->property("selected").toBool());
    QCOMPARE(status.last().at(0).value<PreviewVideoFrame *>(), frames.at(1));
    QCOMPARE(tree.size(), 1);
    QTest::mouseClick(frames.at(2), Qt::LeftButton);
    QVERIFY(!frames.at(1)->property("selected").toBool());
    QVERIFY(frames.at(2)->property("selected").toBool());

    wall.setSelectedVideo(frames.at(6));
    QCOMPARE(wall.firstIndex(), 4);
    QVERIFY(frames.at(6)->isVisible());
    QVERIFY(!frames.at(2)->isVisible());

    // A window of a page past the last used one leads back to the last used window.
    wall.setSelectedVideo(frames.at(0));
    wall.setSelectedVideo(frames.at(7));
    QCOMPARE(wall.firstIndex(), 4);
    wall.videoFrames().at(6)->setChannel(nullptr);
    wall.updatePageInfo();
    QCOMPARE(wall.firstIndex(), 0);
    QCOMPARE(wall.selectedVideo(), frames.at(0));
    QCOMPARE(wall.pageOf(nullptr), -1 / 4);
    QVERIFY(!wall.isOnCurrentPage(nullptr));

    wall.setSelectedVideo(nullptr);
    QCOMPARE(wall.selectedVideo(), nullptr);
    QCOMPARE(status.last().at(0).value<PreviewVideoFrame *>(), nullptr);
    QVERIFY(!frames.at(0)->property("selected").toBool());
}

// A double click maximises the selected window of a 9-window layout and a second one restores the layout on
// the page of that window; an empty window and the one-window layout never maximise.
void tst_videowall::maximizeAndRestore()
{
    auto nine = makeLayout(3, 3);
    zqvideoscreen wall(0, nullptr);
    showFilled(wall, {450, 300}, nine.get(), {0, 11});
    const auto frames = wall.videoFrames();
    QSignalSpy streamButton(&wall, &zqvideoscreen::updateStreamBtnStatusReq);
    // A real double click starts with a click.
    const auto doubleClick = [](QWidget *w, Qt::MouseButton button) {
        QTest::mouseClick(w, button);
        QTest::mouseDClick(w, button);
    };

    doubleClick(frames.at(3), Qt::LeftButton);
    QCOMPARE(wall.selectedVideo(), frames.at(3));
    QVERIFY(!wall.isMaximized());
    QCOMPARE(streamButton.size(), 0);

    wall.setSelectedVideo(frames.at(11));
    QCOMPARE(wall.firstIndex(), 9);
    doubleClick(frames.at(11), Qt::RightButton);
    QVERIFY(wall.isMaximized());
    QCOMPARE(visibleIndexes(wall), QList<int>{11});
    QCOMPARE(frames.at(11)->geometry(), QRect(0, 0, 450, 300));
    QCOMPARE(streamButton.last().at(0).toBool(), true);

    doubleClick(frames.at(11), Qt::LeftButton);
    QVERIFY(!wall.isMaximized());
    QCOMPARE(wall.firstIndex(), 9);
    QCOMPARE(visibleIndexes(wall), range(9, 17));
    QCOMPARE(streamButton.last().at(0).toBool(), false);

    // A new layout always returns to the normal state.
    wall.maxmizeOrRestoreVideo(false);
    QVERIFY(wall.isMaximized());
    wall.setScreenLayout(nine.get());
    QVERIFY(!wall.isMaximized());
    QCOMPARE(wall.firstIndex(), 0);
    QCOMPARE(wall.selectedVideo(), frames.at(0));

    // Region focus maximises its window and restores the layout when switched off.
    wall.setRegionFocusMaximized(true, frames.at(11));
    QVERIFY(wall.isMaximized());
    QCOMPARE(visibleIndexes(wall), QList<int>{11});
    wall.setRegionFocusMaximized(false, frames.at(11));
    QVERIFY(!wall.isMaximized());

    auto single = makeLayout(1, 1);
    wall.setScreenLayout(single.get());
    wall.maxmizeOrRestoreVideo(false);
    QVERIFY(!wall.isMaximized());
}

// Full screen takes the wall out of its page; Escape docks it again at the page's first position.
void tst_videowall::fullScreen()
{
    QWidget owner;
    auto *stacked = new zqclientstackedwidget(&owner);
    auto *page = new zqclientbasewidget;
    auto *box = new QHBoxLayout(page);
    auto *side = new QWidget;
    box->addWidget(side);
    stacked->addWidget(page);
    auto *wall = new zqvideoscreen(0, page);
    box->addWidget(wall, 1);
    owner.resize(640, 480);
    owner.show();
    auto layout = makeLayout(2, 2);
    wall->setScreenLayout(layout.get());
    QCOMPARE(wall->stackedWidget(), stacked);
    QCOMPARE(wall->getPreviewPage(), &owner);

    // Docked, Escape does nothing.
    QTest::keyClick(wall, Qt::Key_Escape);
    QVERIFY(!wall->isFullScreenShown());
    QCOMPARE(wall->parentWidget(), page);

    wall->dofullOrRestoreScreen();
    QVERIFY(wall->isFullScreenShown());
    QVERIFY(wall->isWindow());
    QVERIFY(!owner.isVisible());
    QCOMPARE(visibleIndexes(*wall), range(0, 3));

    QTest::keyClick(wall, Qt::Key_Escape);
    QVERIFY(!wall->isFullScreenShown());
    QCOMPARE(wall->parentWidget(), page);
    QCOMPARE(box->indexOf(wall), 0);
    QVERIFY(owner.isVisible());
    QVERIFY(wall->isVisible());

    // A wall without a stacked grandparent has no full screen.
    zqvideoscreen loose(0, nullptr);
    loose.dofullOrRestoreScreen();
    QVERIFY(!loose.isFullScreenShown());
    QCOMPARE(loose.getPreviewPage(), nullptr);
}

void tst_videowall::buildTree()
{
    m_tree = new TestTree(this);
    m_root = makeGroup(zqtreemodel::kDeviceRootId, QStringLiteral("All devices"), zqitemdata::RootNode);
    m_tree->appendItem(m_root);
    for (quint64 id : {11, 22}) {
        auto *device = new DeviceIteminfo(false, this);
        device->m_id = qint64(id);
        device->m_groupId = id;
        device->m_name = QStringLiteral("NVR %1").arg(id);
        device->m_devType = DeviceIteminfo::DevNvr;
        device->setParamWrap(new zqdevparamwrap(device));
        m_tree->devices.insert(id, device);
        m_devices << device;
        auto *group = makeGroup(id, device->m_name);
        m_tree->appendItem(group, m_root);
        if (id == 11)
            m_group11 = group;
        const int count = id == 11 ? 4 : 2;
        for (int c = 0; c < count; ++c)
            m_tree->appendItem(makeChannel(id * 10 + quint64(c) + 1, id, quint64(c), id), group);
    }
}

void tst_videowall::cleanupTestCase()
{
    zqCurrentUser::clear();
    DataBaseWrap::closeDataBase(QStringLiteral("base"));
}

void tst_videowall::init()
{
    zqSetLiveUser(0, 1);
    clearMessage();
    for (DeviceIteminfo *device : qAsConst(m_devices)) {
        for (int c = 0; c < 4; ++c)
            device->setChnStateValue(c, zqdevparamwrap::ChStateOnline);
        device->m_nConnStatus = DeviceIteminfo::StateLoggedOut;
        device->m_permission.enabled[DeviceIteminfo::PermissionPreview] = false;
    }
    for (zqchanneldata *channel : m_tree->getAllChannels(zqtreemodel::AnyChannel))
        channel->setPreviewState(1, false, 0);
}

// The device lets the account view every channel but this one.
void tst_videowall::denyPreview(DeviceIteminfo *device, quint64 channelNo)
{
    device->m_protocol = DeviceIteminfo::ProtocolMedia;
    device->m_nConnStatus = 1;
    device->m_permission.enabled[DeviceIteminfo::PermissionPreview] = true;
    device->m_permission.mask[DeviceIteminfo::PermissionPreview] = ~(1u << channelNo);
}

void tst_videowall::openOneChannel_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("text");
    QTest::newRow("selected window") << "select 2" << 2 << 0;
    QTest::newRow("first free window") << "" << 1 << 0;
    QTest::newRow("all full: the last") << "full" << 3 << 0;
    QTest::newRow("no device") << "no device" << -1 << 0;
    QTest::newRow("no right") << "no right" << -1 << int(zqvideoscreen::kNoRightText);
    QTest::newRow("channel not usable") << "state 8" << -1 << int(zqvideoscreen::kOfflineText);
    QTest::newRow("no such channel") << "state -1" << -1 << int(zqvideoscreen::kOfflineText);
}

// One channel goes into the selected window, else the first free one (the last when all hold one), which is
// then selected; a channel without device, right or usable state opens nowhere.
void tst_videowall::openOneChannel()
{
    QFETCH(QString, setup);
    QFETCH(int, window);
    QFETCH(int, text);
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    wall.setTreeModel(m_tree);
    showFilled(wall, {400, 300}, layout.get(), {});
    wall.openChannel(treeChannel(111));
    QCOMPARE(holding(wall), QList<int>{0});
    QCOMPARE(indexOf(wall, wall.selectedVideo()), 0);
    wall.setSelectedVideo(nullptr);
    if (setup == "select 2")
        wall.setSelectedVideo(wall.videoFrames().at(2));
    if (setup == "full") {
        for (quint64 id : {112, 113}) {
            wall.openChannel(treeChannel(id));
            wall.setSelectedVideo(nullptr);
        }
        wall.videoFrames().at(3)->setChannel(m_channels.first());
        wall.setSelectedVideo(nullptr);
    }
    zqchanneldata *channel = treeChannel(setup == "full" ? 114 : 221);
    zqchanneldata loose;
    loose.m_deviceId = 999;
    if (setup == "no device")
        channel = &loose;
    if (setup == "no right")
        zqSetLiveUser(1, 9);
    if (setup.startsWith("state"))
        m_devices.at(1)->setChnStateValue(0, setup.endsWith("8") ? zqdevparamwrap::ChStateDeviceOffline
                                                                 : zqdevparamwrap::ChStateUnknown);
    QSignalSpy tree(&wall, &zqvideoscreen::syncGroupTreeRequest);
    wall.openChannel(channel);
    QCOMPARE(lastMessage(), text ? getLangText(text) : QStringLiteral("-"));
    if (window < 0) {
        QVERIFY(!holding(wall).contains(1));
        return;
    }
    QCOMPARE(wall.videoFrames().at(window)->channel(), channel);
    QCOMPARE(indexOf(wall, wall.selectedVideo()), window);
    QCOMPARE(tree.last().at(0).value<QModelIndex>(), m_tree->getItemIndex(channel));
}

void tst_videowall::openListStopsAtWindowLimit_data()
{
    QTest::addColumn<bool>("fewerWindows");
    QTest::addColumn<int>("limit");
    QTest::newRow("256 windows") << false << 256;
    QTest::newRow("64 under customer flag 2") << true << 64;
}

// A list longer than the window limit fills the windows up to the limit and drops the rest; windows off the
// page shown are paused.
void tst_videowall::openListStopsAtWindowLimit()
{
    QFETCH(bool, fewerWindows);
    QFETCH(int, limit);
    zqClientConfig::instance()->customer[CUSTOMER_QUENTA] = fewerWindows;
    auto layout = makeLayout(4, 4);
    zqvideoscreen wall(0, nullptr);
    QList<int> asked;
    connect(&wall, &zqvideoscreen::ChangeScreenLayoutRequest, &wall, [&](int windows) {
        asked << windows;
        wall.setScreenLayout(layout.get());
    });
    showFilled(wall, {400, 300}, layout.get(), {});
    QList<zqchanneldata *> channels;
    for (int i = 0; i < 300; ++i)
        channels << new zqchanneldata(&wall);
    wall.openChannels(channels);
    zqClientConfig::instance()->customer[CUSTOMER_QUENTA] = false;
    QCOMPARE(asked, QList<int>{300});
    QCOMPARE(wall.videoFrames().size(), limit);
    QCOMPARE(holding(wall).size(), limit);
    QCOMPARE(wall.videoFrames().at(limit - 1)->channel(), channels.at(limit - 1));
    QVERIFY(getChannelPreviewVideos(channels.at(limit)).isEmpty());
    QCOMPARE(visibleIndexes(wall), range(0, 15));
    QCOMPARE(indexOf(wall, wall.selectedVideo()), 0);
}

// Before a list opens, the windows that hold channels move to the front in their order; a channel already on
// the wall gets no second window; the layout asked for counts the kept channels too.
void tst_videowall::openListKeepsHeldWindowsFirst()
{
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    QList<int> asked;
    connect(&wall, &zqvideoscreen::ChangeScreenLayoutRequest, &wall, [&](int windows) {
        asked << windows;
        wall.setScreenLayout(layout.get());
    });
    showFilled(wall, {400, 300}, layout.get(), {});
    const auto before = wall.videoFrames();
    before.at(1)->playChannel(m_channels.at(0), true, true);
    before.at(3)->playChannel(m_channels.at(1), true, true);
    wall.openChannels({m_channels.at(1), m_channels.at(2)});
    QCOMPARE(asked, QList<int>{3});
    QCOMPARE(wall.videoFrames().at(0), before.at(1));
    QCOMPARE(wall.videoFrames().at(1), before.at(3));
    QCOMPARE(holding(wall), range(0, 2));
    QCOMPARE(wall.videoFrames().at(2)->channel(), m_channels.at(2));
    QCOMPARE(getChannelPreviewVideos(m_channels.at(1)).size(), 1);

    // Without a layout change nothing moves, and the next free window is taken.
    wall.videoFrames().at(0)->stopVideo(true);
    wall.openChannels({m_channels.at(3)}, -1, false);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(wall.videoFrames().at(0)->channel(), m_channels.at(3));
}

void tst_videowall::groupRefusals_data()
{
    QTest::addColumn<QList<int>>("offline");
    QTest::addColumn<QList<int>>("denied");
    QTest::addColumn<QList<int>>("texts");
    QTest::addColumn<int>("opened");
    // A single refusal names the channel; -1 in texts stands for its name and a blank.
    QTest::newRow("all open") << QList<int>{} << QList<int>{} << QList<int>{} << 4;
    QTest::newRow("one offline") << QList<int>{0} << QList<int>{} << QList<int>{279, -1, 37} << 3;
    QTest::newRow("one without right") << QList<int>{} << QList<int>{1} << QList<int>{279, -1, 180} << 3;
    QTest::newRow("offline and without right") << QList<int>{0} << QList<int>{1} << QList<int>{251, 179} << 2;
    QTest::newRow("two offline") << QList<int>{0, 2} << QList<int>{} << QList<int>{251, 37} << 2;
    QTest::newRow("two without right") << QList<int>{} << QList<int>{1, 3} << QList<int>{251, 180} << 2;
}

// A group opens the channels it may; the refused ones are told in one message.
void tst_videowall::groupRefusals()
{
    QFETCH(QList<int>, offline);
    QFETCH(QList<int>, denied);
    QFETCH(QList<int>, texts);
    QFETCH(int, opened);
    DeviceIteminfo *device = m_devices.first();
    for (int c : offline)
        device->setChnStateValue(c, zqdevparamwrap::ChStateNotConfigured);
    for (int c : denied)
        denyPreview(device, quint64(c));
    if (denied.size() == 2) {
        device->m_permission.mask[DeviceIteminfo::PermissionPreview] = ~((1u << 1) | (1u << 3));
    }
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    wall.setTreeModel(m_tree);
    showFilled(wall, {400, 300}, layout.get(), {});
    wall.restoreTimer()->start(60000);
    wall.openGroupRequest(m_group11, false);
    QVERIFY(!wall.restoreTimer()->isActive());
    QString expected = QStringLiteral("-");
    if (!texts.isEmpty()) {
        expected.clear();
        const int refused = !offline.isEmpty() ? offline.first() : denied.first();
        for (int t : texts)
            expected += t < 0 ? treeChannel(111 + quint64(refused))->getName() + QLatin1Char(' ') : getLangText(t);
    }
    QCOMPARE(lastMessage(), expected);
    QCOMPARE(holding(wall).size(), opened);
    for (int c : offline + denied)
        QVERIFY(getChannelPreviewVideos(treeChannel(111 + quint64(c))).isEmpty());
}

void tst_videowall::currentDevice_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("offline");
    QTest::addColumn<int>("denied");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<QString>("message");
    QTest::newRow("into windows 0 to 3") << false << -1 << -1 << range(0, 3) << "";
    QTest::newRow("offline left out silently") << false << 2 << -1 << range(0, 2) << "";
    QTest::newRow("one without right") << false << -1 << 1 << range(0, 2) << "180";
    QTest::newRow("all, through the list") << true << -1 << -1 << range(0, 3) << "";
    QTest::newRow("all, one offline refused") << true << 2 << -1 << range(0, 2) << "279 CH3 37";
}

// The start-up device's channels open into the first windows with the page's stream; without right or online
// state a channel is left out, silently or with a message.
void tst_videowall::currentDevice()
{
    QFETCH(bool, all);
    QFETCH(int, offline);
    QFETCH(int, denied);
    QFETCH(QList<int>, windows);
    QFETCH(QString, message);
    DeviceIteminfo *device = m_devices.first();
    device->m_channels = m_tree->getDevChannels(11);
    QCOMPARE(device->m_channels.size(), 4);
    zqvideoscreen::setCurrentDeviceSource([device] { return device; });
    zqvideoscreen::setLiveDefaultStreamType(0);
    if (offline >= 0)
        device->m_channels.at(offline)->setPreviewState(0, false, 0);
    if (denied >= 0)
        denyPreview(device, quint64(denied));
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    wall.setTreeModel(m_tree);
    QList<int> asked;
    connect(&wall, &zqvideoscreen::ChangeScreenLayoutRequest, &wall, [&](int n) {
        asked << n;
        wall.setScreenLayout(layout.get());
    });
    showFilled(wall, {400, 300}, layout.get(), {});
    if (all)
        wall.openAllPreview();
    else
        wall.openDevAllPreview(false, true);
    QString expected = QStringLiteral("-");
    if (!message.isEmpty()) {
        expected.clear();
        for (const QString &part : message.split(' '))
            expected += part.startsWith("CH") ? part + QLatin1Char(' ') : getLangText(part.toInt());
    }
    QCOMPARE(lastMessage(), expected);
    QCOMPARE(holding(wall), windows);
    QCOMPARE(asked, QList<int>{all ? windows.size() : 4});
    QCOMPARE(wall.videoFrames().first()->channel()->m_streamType, qint64(0));
    QCOMPARE(indexOf(wall, wall.selectedVideo()), all ? -1 : 0);
    zqvideoscreen::setLiveDefaultStreamType(1);
    zqvideoscreen::setCurrentDeviceSource(nullptr);
    device->m_channels.clear();

    // Without a start-up device nothing opens.
    zqvideoscreen empty(0, nullptr);
    empty.openDevAllPreview();
    empty.openAllPreview();
    QVERIFY(holding(empty).isEmpty());
}

// The root asks for a layout of every viewable channel under it and opens its groups in order.
void tst_videowall::rootOpensEveryGroup()
{
    treeChannel(222)->setPreviewState(0, false, 0);
    auto layout = makeLayout(3, 3);
    zqvideoscreen wall(0, nullptr);
    wall.setTreeModel(m_tree);
    QList<int> asked;
    connect(&wall, &zqvideoscreen::ChangeScreenLayoutRequest, &wall, [&](int n) { asked << n; });
    showFilled(wall, {400, 300}, layout.get(), {});
    wall.openRootRequest(m_root);
    QCOMPARE(asked, QList<int>{5});
    QCOMPARE(holding(wall), range(0, 5));
    QCOMPARE(wall.videoFrames().at(4)->channel(), treeChannel(221));

    zqgroupdata lonely;
    asked.clear();
    wall.openRootRequest(&lonely);
    QCOMPARE(asked, QList<int>{0});
}

void tst_videowall::drops_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("ownSource");
    QTest::addColumn<bool>("tour");
    QTest::addColumn<bool>("onWindow2");
    QTest::addColumn<bool>("enters");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<int>>("windows");
    const QList<int> none;
    QTest::newRow("group of this process") << 0 << "group" << true << false << false << true << true << range(0, 3);
    QTest::newRow("group from another program") << 0 << "group" << false << false << false << false << false << none;
    QTest::newRow("channel onto window 2") << 0 << "channel" << true << false << true << true << true << QList<int>{2};
    QTest::newRow("channel between windows") << 0 << "channel" << true << false << false << true << true << QList<int>{0};
    QTest::newRow("stale node") << 0 << "stale" << true << false << true << true << true << none;
    QTest::newRow("token of another process") << 0 << "forged" << true << false << true << true << true << none;
    QTest::newRow("raw model index bytes") << 0 << "raw" << true << false << true << true << true << none;
    QTest::newRow("tour running") << 0 << "group" << true << true << false << false << true << none;
    QTest::newRow("group onto the attendance wall") << 4 << "group" << true << false << false << false << false << none;
    QTest::newRow("hybrid channel") << 1 << "hybrid" << true << false << true << true << true << QList<int>{2};
    QTest::newRow("attendance number") << 4 << "number" << true << false << true << true << true << QList<int>{2};
    QTest::newRow("attendance from another program") << 4 << "number" << false << false << true << false << false << none;
    QTest::newRow("saved view") << 0 << "view" << true << false << false << true << true << none;
}

// A channel dragged from the live page's device tree names its node by id and this process's token; the wall
// opens it; a tree of the target detection page drags channels only.
void tst_videowall::treeDragReachesWall()
{
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(m_tree);
    KeptDragTree view(0, true);
    view.setModel(&proxy);
    view.setProxyModel(&proxy);
    view.resize(300, 400);
    view.show();
    view.expandAll();
    QCoreApplication::processEvents();
    const QModelIndex channelRow = proxy.mapFromSource(m_tree->getItemIndex(treeChannel(112)));
    const QModelIndex groupRow = proxy.mapFromSource(m_tree->getItemIndex(m_group11));
    QVERIFY(channelRow.isValid() && groupRow.isValid());
    const QPoint press = view.visualRect(channelRow).center();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, press);
    QMouseEvent move(QEvent::MouseMove, press + QPoint(QApplication::startDragDistance() + 1, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QVERIFY(view.kept);
    QCOMPARE(view.kept->formats(), QStringList{"grouptree-drag"});
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, press);

    OwnedWall owned(0);
    owned.wall->setTreeModel(m_tree);
    auto layout = makeLayout(2, 2);
    owned.wall->setScreenLayout(layout.get());
    QVERIFY(owned.wall->acceptsDrag(view.kept.get(), &view, true));
    QVERIFY(owned.wall->dropData(view.kept.get(), &view, QPoint(-1, -1)));
    QCOMPARE(owned.wall->videoFrames().first()->channel(), treeChannel(112));

    std::unique_ptr<QMimeData> group(view.dragDataAt(view.visualRect(groupRow).center()));
    QVERIFY(group && group->hasFormat("grouptree-drag"));
    KeptDragTree detection(1, false);
    detection.setModel(&proxy);
    detection.setProxyModel(&proxy);
    detection.resize(300, 400);
    detection.show();
    detection.expandAll();
    QCoreApplication::processEvents();
    QVERIFY(!std::unique_ptr<QMimeData>(detection.dragDataAt(detection.visualRect(groupRow).center())));
    std::unique_ptr<QMimeData> hybrid(detection.dragDataAt(detection.visualRect(channelRow).center()));
    QVERIFY(hybrid && hybrid->hasFormat("hybridtree-drag"));
}

// Drops are taken only from drags of this process and name live nodes of the tree; a stale or forged payload
// opens nothing; a tour refuses the enter and turns a late drop into nothing.
void tst_videowall::drops()
{
    QFETCH(int, kind);
    QFETCH(QString, payload);
    QFETCH(bool, ownSource);
    QFETCH(bool, tour);
    QFETCH(bool, onWindow2);
    QFETCH(bool, enters);
    QFETCH(bool, taken);
    QFETCH(QList<int>, windows);
    OwnedWall owned(kind);
    zqvideoscreen &wall = *owned.wall;
    wall.setTreeModel(m_tree);
    wall.setAttendanceSource(m_devices.first());
    auto *view = reinterpret_cast<zqtreeitem *>(quintptr(0x5000));
    zqvideoscreen::setViewDragResolver([view](const QByteArray &bytes) { return bytes == "view 7" ? view : nullptr; });
    auto layout = makeLayout(2, 2);
    wall.setScreenLayout(layout.get());
    QCoreApplication::processEvents();
    wall.setTourRunning(tour);
    QSignalSpy views(&wall, &zqvideoscreen::openViewPreview);

    QMimeData data;
    const QString format = kind == 1 ? "hybridtree-drag" : "grouptree-drag";
    if (payload == "group")
        data.setData(format, zqtreedrag::encode(zqtreedrag::GroupKind, 11));
    else if (payload == "channel" || payload == "hybrid")
        data.setData(format, zqtreedrag::encode(zqtreedrag::ChannelKind, 113));
    else if (payload == "stale")
        data.setData(format, zqtreedrag::encode(zqtreedrag::ChannelKind, 9999));
    else if (payload == "forged")
        data.setData(format, forgedPayload(113));
    else if (payload == "raw")
        data.setData(format, QByteArray(24, '\1'));
    else if (payload == "number")
        data.setData(zqclientdroplistwidget::kDragFormat, zqclientdroplistwidget::dragPayload(2));
    else if (payload == "view")
        data.setData("viewtree-drag", "view 7");
    const QPoint at = onWindow2 ? wall.videoFrames().at(2)->geometry().center() : QPoint(-1, -1);
    QObject *source = ownSource ? &m_dragSource : nullptr;
    QCOMPARE(wall.acceptsDrag(&data, source, true), enters);
    QCOMPARE(wall.dropData(&data, source, at), taken);
    QCOMPARE(holding(wall), windows);
    QCOMPARE(views.size(), payload == "view" ? 1 : 0);
    if (windows.size() == 1)
        QCOMPARE(indexOf(wall, wall.selectedVideo()), windows.first());

    // A drop event of the system carries no source of this process: it is refused whatever it names.
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&wall, &drop);
    QVERIFY(!drop.isAccepted());
    zqvideoscreen::setViewDragResolver(nullptr);
}

// A window dropped on another of its wall changes places with it and both streams run on; onto a window of
// another wall the two channels change walls.
void tst_videowall::swaps()
{
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr), other(0, nullptr);
    showFilled(wall, {400, 300}, layout.get(), {});
    showFilled(other, {400, 300}, layout.get(), {});
    const auto frames = wall.videoFrames();
    frames.at(0)->playChannel(m_channels.at(0), true, true);
    frames.at(3)->playChannel(m_channels.at(3), true, true);
    QSignalSpy stopped0(frames.at(0), &PreviewVideoFrame::previewStoped);
    QSignalSpy stopped3(frames.at(3), &PreviewVideoFrame::previewStoped);
    wall.restoreTimer()->start(60000);
    emit frames.at(3)->switchVideoFrame(frames.at(0), frames.at(3));
    QVERIFY(!wall.restoreTimer()->isActive());
    QCOMPARE(wall.videoFrames().at(0), frames.at(3));
    QCOMPARE(wall.videoFrames().at(3), frames.at(0));
    QCOMPARE(wall.videoFrames().at(0)->channel(), m_channels.at(3));
    QCOMPARE(stopped0.size() + stopped3.size(), 0);
    QCOMPARE(frames.at(3)->geometry().topLeft(), QPoint(0, 0));

    // Across walls: the target takes the source's channel and the source the target's.
    PreviewVideoFrame *source = other.videoFrames().at(1);
    source->playChannel(m_channels.at(5), true, true);
    emit frames.at(3)->switchVideoFrame(source, frames.at(3));
    QCOMPARE(frames.at(3)->channel(), m_channels.at(5));
    QCOMPARE(source->channel(), m_channels.at(3));
    // Onto an empty window the source is left empty.
    emit frames.at(1)->switchVideoFrame(source, frames.at(1));
    QCOMPARE(frames.at(1)->channel(), m_channels.at(3));
    QVERIFY(!source->channel());
}

// A large view opens 8 windows at once and the next 8 a batch interval later, the longer interval after a batch
// with 4 slow connections; entries beyond the windows or of channels gone are skipped; the end is signalled
// one interval after the last batch.
void tst_videowall::delayedBatches()
{
    auto layout = makeLayout(5, 4);
    zqvideoscreen wall(0, nullptr);
    showFilled(wall, {400, 300}, layout.get(), {});
    constexpr int normal = 60;
    constexpr int slow = 800;
    wall.setDelayedIntervals(normal, slow);
    QSignalSpy over(&wall, &zqvideoscreen::DelayOpenViewOverSig);
    auto *gone = new zqchanneldata;
    QList<DelayedOpenEntry> entries;
    for (int i = 0; i < 20; ++i)
        entries << DelayedOpenEntry{i == 17 ? gone : m_channels.at(i), i, (i >= 8 && i < 12) || i >= 16};
    entries << DelayedOpenEntry{m_channels.at(20), 25, false};
    delete gone;
    QElapsedTimer clock;
    clock.start();
    wall.openChannelsDelayed(entries);
    QCOMPARE(holding(wall), range(0, 7));
    QVERIFY(wall.isDelayedOpenRunning());
    QTRY_COMPARE_WITH_TIMEOUT(holding(wall), range(0, 15), 5000);
    const qint64 second = clock.elapsed();
    QVERIFY2(second >= normal - 10, qPrintable(QString::number(second)));
    QTRY_COMPARE_WITH_TIMEOUT(holding(wall).size(), 19, 5000);
    const qint64 third = clock.elapsed();
    QVERIFY2(third - second >= slow - 100, qPrintable(QString::number(third - second)));
    QVERIFY(!wall.isDelayedOpenRunning());
    QVERIFY(!wall.videoFrames().at(17)->channel());
    QCOMPARE(over.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(over.size(), 1, 5000);
    QVERIFY(clock.elapsed() - third >= slow - 100);

    // A short view opens at once, without the timer.
    wall.openChannelsDelayed({DelayedOpenEntry{m_channels.at(21), 19, false}});
    QVERIFY(!wall.isDelayedOpenRunning());
    QCOMPARE(wall.videoFrames().at(19)->channel(), m_channels.at(21));
    QTRY_COMPARE_WITH_TIMEOUT(over.size(), 2, 5000);

    // A view stopped, or replaced by the next one, before its end is announced, is never announced.
    wall.openChannelsDelayed({DelayedOpenEntry{m_channels.at(22), 18, true}});
    wall.stopDelayedOpen();
    wall.openChannelsDelayed({DelayedOpenEntry{m_channels.at(23), 18, false}});
    wall.openChannelsDelayed({DelayedOpenEntry{m_channels.at(22), 18, false}});
    QTRY_COMPARE_WITH_TIMEOUT(over.size(), 3, 5000);
    // The next view's end comes after the stale ones would have.
    wall.openChannelsDelayed({DelayedOpenEntry{m_channels.at(23), 18, false}});
    QTRY_COMPARE_WITH_TIMEOUT(over.size(), 4, 5000);
    QCOMPARE(wall.videoFrames().at(18)->channel(), m_channels.at(23));
}

// The wall's windows go through the status file and come back at the next start; a window whose device comes
// online late opens at the first tick after that, and only then are the saved page and selection applied.
void tst_videowall::restoreAcrossSessions()
{
    auto layout = makeLayout(2, 2);
    LiveViewStatus saved;
    {
        zqvideoscreen wall(0, nullptr);
        wall.setTreeModel(m_tree);
        showFilled(wall, {400, 300}, layout.get(), {});
        wall.videoFrames().at(0)->playChannel(treeChannel(111), true, true);
        // Lays out the second page's windows without turning to it.
        wall.showPage(4);
        wall.videoFrames().at(5)->playChannel(treeChannel(221), true, true);
        wall.setSelectedVideo(wall.videoFrames().at(5));
        QCOMPARE(wall.firstIndex(), 4);
        wall.getWindowStatus(saved);
    }
    QCOMPARE(saved.screenBeginIndex, 4);
    QCOMPARE(saved.stream_status.size(), 2);
    QCOMPARE(saved.stream_status.at(1).groupChannelID, qint64(221));
    QVERIFY(saved.stream_status.at(1).isCurSelected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserStatusConfig.ini"));
    {
        WindowStatusRecord window;
        ViewStatusRecord view;
        view.viewType = 1;
        view.liveViews << liveViewRecord(saved);
        window.views << view;
        QSettings ini(path, QSettings::IniFormat);
        writeWindowStatus(ini, {window});
    }
    QSettings ini(path, QSettings::IniFormat);
    const QList<WindowStatusRecord> read = readWindowStatus(ini);
    QCOMPARE(read.size(), 1);
    const LiveViewStatus status = liveViewStatus(read.first().views.first().liveViews.first());

    // The second device logs in late.
    treeChannel(221)->setPreviewState(0, false, 0);
    zqvideoscreen wall(0, nullptr);
    wall.setTreeModel(m_tree);
    wall.setRestoreLimits(40, 1000);
    showFilled(wall, {400, 300}, layout.get(), {});
    QVERIFY(wall.restoreWindowStatus(status));
    QTRY_VERIFY_WITH_TIMEOUT(wall.restoreTries() >= 3, 5000);
    QCOMPARE(holding(wall), QList<int>{0});
    QVERIFY(wall.videoFrames().size() >= 6);
    QCOMPARE(wall.firstIndex(), 0);
    QVERIFY(wall.isRestoring());
    treeChannel(221)->setPreviewState(1, false, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!wall.isRestoring(), 5000);
    QCOMPARE(holding(wall), (QList<int>{0, 5}));
    QCOMPARE(wall.firstIndex(), 4);
    QCOMPARE(indexOf(wall, wall.selectedVideo()), 5);
    QVERIFY(wall.restoreList().isEmpty());

    // With the restore switch off nothing is restored.
    zqClientConfig::instance()->switchF = false;
    zqvideoscreen off(0, nullptr);
    QVERIFY(!off.restoreWindowStatus(status));
    QVERIFY(!off.isRestoring());
    zqClientConfig::instance()->switchF = true;
}

// The status file is outside input: unknown channels and window indexes beyond the limit are dropped, the page
// index is kept within the windows, and a channel that never comes online ends the restore after the last try.
void tst_videowall::restoreRefusesBadEntries()
{
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    wall.setTreeModel(m_tree);
    wall.setRestoreLimits(30, 4);
    showFilled(wall, {400, 300}, layout.get(), {});
    LiveViewStatus status;
    status.screenBeginIndex = 1 << 30;
    status.isScreenEnlarge = true;
    status.stream_status << LiveViewChannelStatus{9999, 1, false, false} << LiveViewChannelStatus{111, 100000, false, false}
                         << LiveViewChannelStatus{112, -3, false, false} << LiveViewChannelStatus{113, 6, false, false};
    QVERIFY(wall.restoreWindowStatus(status));
    QTRY_VERIFY_WITH_TIMEOUT(!wall.isRestoring(), 5000);
    QCOMPARE(wall.videoFrames().size(), 8);
    QCOMPARE(holding(wall), QList<int>{6});
    // The last window, maximised.
    QVERIFY(wall.isMaximized());
    QCOMPARE(indexOf(wall, wall.selectedVideo()), 6);

    treeChannel(114)->setPreviewState(6, false, 0);
    status = LiveViewStatus();
    status.stream_status << LiveViewChannelStatus{114, 2, false, false};
    QVERIFY(wall.restoreWindowStatus(status));
    QTRY_VERIFY_WITH_TIMEOUT(!wall.isRestoring(), 5000);
    QCOMPARE(wall.restoreTries(), 4);
    QCOMPARE(wall.restoreList().size(), 1);
    QVERIFY(!wall.videoFrames().at(2)->channel());
}

ZQ_TEST_MAIN(tst_videowall)
#include "tst_videowall.moc"
