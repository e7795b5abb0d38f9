// Timed tool: the video wall as the operator uses it. Four virtual recorders of 16 channels in their own process
// (zqdevsim) serve camera-like 1080p25 H.264 main streams and smaller sub streams on 127.0.0.1; they are stored in a
// real database, loaded into the device list and the tree, and logged in by the start-up login. The live view page
// with its device tree and wall fills a full-HD top window. One drop opens the channels, as the operator drags a row
// of the page's device tree onto the wall: the tree starts its own drag, and inside the drag the wall gets the
// enter, move and drop events with the tree's data.
//   - 16 windows: one recorder's device group, the default stream set to main: its 16 main streams.
//   - 64 windows: a custom group of all 64 channels of the four recorders, the default stream as shipped: their
//     sub streams.
// Measured: time from the drop until every window painted its first picture, the longest GUI stall meanwhile, then
// the pictures each window painted per second and the process's CPU per painted picture; in the same run, bare
// libavcodec decoding of the very same streams. Run under a real X server so that windows really draw and drags
// really run:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" bench_walldrop [--seconds S] [--runs R]
//       [--walls 16,64]

#include "deviceiteminfo.h"
#include "previewplaystate.h"
#include "previewtree.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqbenchdevsim.h"
#include "zqbenchlive.h"
#include "zqbenchstall.h"
#include "zqbenchtree.h"
#include "zqbenchvideo.h"
#include "zqchanneldata.h"
#include "zqclientbasetoolbox.h"
#include "zqclientconfig.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqcustomtreewidget.h"
#include "zqdevsession.h"
#include "zqdevsimdevice.h"
#include "zqdevthread.h"
#include "zqequipmentmodel.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqnet.h"
#include "zqpreview.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"
#include "zquser.h"
#include "zqvideoscreen.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace zqbench;

constexpr int kRecorders = 4;
constexpr int kChannels = 16;
// The recorders' sub stream: a camera's usual 640x360 beside its 1080p main stream.
constexpr int kSubWidth = 640;
constexpr int kSubHeight = 360;
constexpr int kMainStream = 0;
constexpr int kSubStream = 1;
// Goals: time to every first picture on 16 windows; full rate is 25 frames/s less a picture of slack.
constexpr double kGoalFirstPicturesMs = 3000;
constexpr double kGoalRate = kFps - 1;

// The streams channel c of every recorder sends in stream kind (0 main, 1 sub), encoded here first: the virtual
// devices find them in the encoder's cache folder.
bool encodeStreams(const Json::Value &configJson, int kind, std::vector<stream> &out, std::string &error)
{
    zqdevsimconfig config;
    if (!zqdevsimjson::readConfig(configJson, config, error))
        return false;
    for (int ch = 0; ch < kChannels; ++ch) {
        const std::shared_ptr<const zqmedialoop> loop =
            zqmediagen::loop(zqdevsimdevice::loopSpec(config.devices[0], ch, kind, false));
        if (!loop) {
            error = "no H.264 encoder";
            return false;
        }
        out.push_back(framesOf(*loop));
    }
    return true;
}

// Every device online with all its channels online in the tree.
bool allOnline(const zqEquipmentModel &list, const zqtreemodel &tree)
{
    return std::all_of(list.allDevices().begin(), list.allDevices().end(), [&](const DeviceIteminfo *d) {
        if (!d->isOnline())
            return false;
        const QList<zqchanneldata *> shown = tree.getDevChannels(quint64(d->m_id));
        return shown.size() >= kChannels &&
               std::all_of(shown.begin(), shown.end(), [](const zqchanneldata *c) { return c->isOnline(); });
    });
}

// The client does not read the device account's channel permissions from the login answer yet, and a missing
// permission denies the live view: the recorders' admin account may view every channel.
void grantDevicePreview(const zqEquipmentModel &list)
{
    for (DeviceIteminfo *d : list.allDevices()) {
        d->m_permission.enabled[DeviceIteminfo::PermissionPreview] = true;
        d->m_permission.mask[DeviceIteminfo::PermissionPreview] = (1u << kChannels) - 1;
    }
}

// A custom group of every channel of the stored recorders, as the operator makes one for a site; its id.
quint64 storeSiteGroup()
{
    zqEquipmentModel list;
    zqtreemodel tree;
    tree.setEquipmentModel(&list);
    list.setTreeModel(&tree);
    zqBenchLoadSteps steps;
    if (!zqBenchLoad(list, tree, &steps))
        return 0;
    zqgroupdata group;
    group.setName(QStringLiteral("Bench site"));
    group.m_groupType = zqgroupdata::CustomGroup;
    group.m_parentId = zqtreemodel::kCustomRootId;
    if (!zqgrouptable().addGroup(group))
        return 0;
    quint64 sortKey = 0;
    for (const DeviceIteminfo *d : list.allDevices()) {
        for (int c = 0; c < kChannels; ++c) {
            zqchanneldata channel;
            channel.setName(QStringLiteral("%1 CH%2").arg(d->m_name).arg(c + 1));
            channel.m_deviceId = quint64(d->m_id);
            channel.m_groupId = group.m_id;
            channel.m_channelNo = quint64(c);
            channel.m_sortKey = sortKey++;
            if (!zqgroupchtable().addChannel(channel))
                return 0;
        }
    }
    return group.m_id;
}

// The tree's lookups for the rights, as the application offers them once the tree exists: a channel of a custom
// group is checked as the recorder's own channel.
class rightsTree : public zqCurUserRight::TreeLookup
{
public:
    explicit rightsTree(const zqtreemodel &tree) : m_tree(tree) { zqCurUserRight::setTreeLookup(this); }
    ~rightsTree() override { zqCurUserRight::setTreeLookup(nullptr); }
    zqgroupdata *findGroupById(quint64 id) const override { return m_tree.findGroupById(id); }
    QList<zqchanneldata *> ownChannels() const override { return m_tree.getAllChannels(zqtreemodel::OwnOnly); }

private:
    const zqtreemodel &m_tree;
};

void becomeAdministrator()
{
    auto user = std::make_shared<zquser>();
    user->id = 1;
    user->type = 0;
    user->name = QStringLiteral("admin");
    zqCurrentUser::set(user);
}

// What one drop gave.
struct dropFigures
{
    bool ok = false;
    bool realDrag = false;        // the drop arrived inside the tree's own drag
    double firstPicturesMs = 0;   // from the drop to the last window's first picture
    double stallMs = 0, stallOnCpuMs = 0;
    int over50 = 0;
    int windows = 0;              // windows that hold a channel
    int onStream = 0;             // of them, windows on the stream the wall was to choose
    QSize window;
    double seconds = 0, cpu = 0;
    int shown = 0, leastShown = 0;
    threadTimes threads;

    double perWindow() const { return seconds > 0 && windows > 0 ? shown / seconds / windows : 0; }
    double leastPerWindow() const { return seconds > 0 ? leastShown / seconds : 0; }
    double msPerFrame() const { return cpu * 1000.0 / std::max(1, shown); }
};

// The page in a full-HD top window, with the tree of the running process.
class livePage
{
public:
    livePage()
    {
        m_top.resize(1920, 1080);
        auto *box = new QVBoxLayout(&m_top);
        box->setContentsMargins(0, 0, 0, 0);
        m_page = new zqpreview(&m_top);
        box->addWidget(m_page);
        m_top.show();
        QCoreApplication::processEvents();
    }
    zqpreview *page() const { return m_page; }
    zqvideoscreen *wall() const { return m_page->videoScreen(); }

    QList<PreviewVideoFrame *> holding() const
    {
        QList<PreviewVideoFrame *> out;
        for (PreviewVideoFrame *f : wall()->videoFrames())
            if (f->channel())
                out << f;
        return out;
    }

    // Stops every window and waits until the stops reached the devices.
    bool stopAll()
    {
        std::vector<QSharedPointer<PreviewPlayState>> states;
        for (PreviewVideoFrame *f : holding())
            if (f->video()->playState())
                states.push_back(f->video()->playState());
        wall()->stopAllPreview();
        const auto closed = [](const QSharedPointer<PreviewPlayState> &s) { return !s->handle.load(); };
        return waitFor([&] { return std::all_of(states.begin(), states.end(), closed); }, kStartTimeoutMs);
    }

private:
    QWidget m_top;
    zqpreview *m_page = nullptr;
};

// A row of the page's trees, shown as the operator finds it before dragging.
struct treeRow
{
    PreviewTree *view = nullptr;
    QModelIndex row;
};

// The device tree shows the recorders' groups, the group tree the custom groups; the tree's page is opened, the tree
// expanded and the row scrolled into view.
treeRow showRow(livePage &live, zqtreemodel &model, zqitemdata *node)
{
    zqcustomtreewidget *trees[] = {live.page()->devTree(), live.page()->customGroupTree()};
    zqclientbasetoolbox *box = live.page()->form()->m_pLeftWidget;
    for (zqcustomtreewidget *tree : trees) {
        if (!tree || !tree->treeProxy())
            continue;
        treeRow out;
        out.view = qobject_cast<PreviewTree *>(tree->getTreeView());
        out.row = tree->treeProxy()->mapFromSource(model.getItemIndex(node));
        if (!out.view || !out.row.isValid())
            continue;
        for (int p = 0; p < box->count(); ++p)
            if (box->page(p) == tree)
                box->expandItem(p);
        tree->show();
        QCoreApplication::processEvents();
        out.view->expandAll();
        out.view->scrollTo(out.row);
        QCoreApplication::processEvents();
        return out;
    }
    return {};
}

// Drops the row onto the wall as the operator does: a press and a move on the row start the tree's own drag with
// the data it builds; inside the drag the wall gets enter, move and drop at its centre, and the drag ends.
// droppedNs: when the drop was delivered, on clock. False when the wall did not take it.
bool dropRow(livePage &live, const treeRow &target, const QElapsedTimer &clock, qint64 &droppedNs, bool &realDrag)
{
    PreviewTree *view = target.view;
    if (!view || !target.row.isValid())
        return false;
    const QPoint press = view->visualRect(target.row).center();
    zqvideoscreen *wall = live.wall();
    const QPoint at = wall->rect().center();
    bool taken = false;
    bool inDrag = false;
    const auto deliver = [&](QMimeData *mime) {
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wall, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wall, &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        droppedNs = clock.nsecsElapsed();
        QCoreApplication::sendEvent(wall, &drop);
        return enter.isAccepted() && drop.isAccepted();
    };
    // Fires inside the drag's own event loop, where the drop's source is the tree; gone with this function.
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        QDrag *drag = view->findChild<QDrag *>();
        if (!drag || !drag->mimeData())
            return;
        inDrag = true;
        taken = deliver(drag->mimeData());
        QDrag::cancel();
    });
    inside.start(0);
    QMouseEvent down(QEvent::MouseButtonPress, press, view->viewport()->mapToGlobal(press), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &down);
    const QPoint moved = press + QPoint(QApplication::startDragDistance() + 1, 0);
    QMouseEvent move(QEvent::MouseMove, moved, view->viewport()->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    inside.stop();
    QMouseEvent up(QEvent::MouseButtonRelease, press, view->viewport()->mapToGlobal(press), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &up);
    realDrag = inDrag;
    if (inDrag)
        return taken;
    // No drag loop ran on this platform: the wall's drop handler with the tree's data and the tree as the source,
    // as its drop event hands them on.
    std::unique_ptr<QMimeData> mime(view->dragDataAt(press));
    if (!mime)
        return false;
    droppedNs = clock.nsecsElapsed();
    return wall->dropData(mime.get(), view, at);
}

dropFigures dropAndMeasure(livePage &live, zqtreemodel &model, zqitemdata *node, int count, int streamType,
                           double seconds)
{
    dropFigures out;
    if (zqClientConfig *config = zqClientConfig::instance())
        config->channelNodeKind = streamType == kSubStream ? 1 : 0;
    const treeRow target = showRow(live, model, node);
    shownCounter counter;
    counter.restart();
    zqBenchStallMeter meter;
    QElapsedTimer clock;
    clock.start();
    meter.start();
    qint64 droppedNs = 0;
    if (!dropRow(live, target, clock, droppedNs, out.realDrag)) {
        meter.stop();
        std::fprintf(stderr, "bench_walldrop: the wall did not take the drop\n");
        return out;
    }
    // A window shows its first picture once it painted one; a window that stopped ends the wait as well.
    qint64 lastFirstNs = 0;
    const auto settled = [&] {
        const QList<PreviewVideoFrame *> frames = live.holding();
        if (frames.size() < count)
            return false;
        for (PreviewVideoFrame *f : frames) {
            const PreviewVideo *v = f->video();
            if (v->stopReason() == PreviewVideo::StopNone && (!v->isPictureRendered() || !counter.shownIn(f)))
                return false;
        }
        lastFirstNs = clock.nsecsElapsed();
        return true;
    };
    const bool opened = zqBenchSpin(settled, kStartTimeoutMs);
    meter.stop();
    out.stallMs = meter.longestMs();
    out.stallOnCpuMs = meter.longestOnCpuMs();
    out.over50 = meter.over50();
    out.firstPicturesMs = double(lastFirstNs - droppedNs) / 1e6;
    const QList<PreviewVideoFrame *> frames = live.holding();
    out.windows = int(frames.size());
    int pictures = 0;
    for (PreviewVideoFrame *f : frames) {
        pictures += f->video()->isPictureRendered() && counter.shownIn(f) ? 1 : 0;
        out.onStream += f->video()->streamType() == streamType ? 1 : 0;
    }
    if (!opened || pictures < count) {
        std::fprintf(stderr, "bench_walldrop: %d of %d windows showed a picture (%d windows hold a channel, first stop "
                     "reason %d)\n",
                     pictures, count, out.windows, frames.isEmpty() ? 0 : frames.first()->video()->stopReason());
        return out;
    }
    out.window = frames.first()->size();

    // Settles, then counts the painted pictures while the event loop runs.
    zqBenchSpin([&] { return clock.elapsed() > lastFirstNs / 1000000 + kSettleMs; }, kSettleMs * 2);
    const threadTimes threads0 = threadTimes::now();
    const double cpu0 = cpuSeconds();
    counter.restart();
    QElapsedTimer span;
    span.start();
    zqBenchSpin([&] { return span.elapsed() >= seconds * 1000; }, int(seconds * 1000) + 5000);
    counter.stop();
    out.seconds = span.nsecsElapsed() / 1e9;
    out.cpu = cpuSeconds() - cpu0;
    out.threads = threadTimes::now() - threads0;
    out.shown = counter.total();
    out.leastShown = counter.spread(count).first;
    out.ok = true;
    return out;
}

struct rowFigures
{
    dropFigures drop;
    result bare, paced;
};

void printHeader()
{
    std::printf("  %-30s %6s %9s %9s %7s %7s %8s %8s %6s %8s %6s %8s %8s %4s %5s %5s %5s\n", "", "first", "frames/s",
                "slowest", "CPU", "ms CPU", "bare ms", "x bare", "paced", "x paced", "stall", "on CPU", "over", "GUI",
                "net", "play", "drag");
    std::printf("  %-30s %6s %9s %9s %7s %7s %8s %8s %6s %8s %6s %8s %8s %4s %5s %5s %5s\n", "", "pics ms", "a window",
                "window", "%core", "a frame", "a frame", "", "ms", "", "ms", "ms", "50 ms", "%", "%", "%", "");
}

void printRow(const char *what, const rowFigures &r)
{
    const dropFigures &d = r.drop;
    const double s = d.seconds > 0 ? d.seconds : 1;
    std::printf("  %-30s %6.0f %9.1f %9.1f %7.0f %7.3f %8.3f %8.2f %6.3f %8.2f %6.1f %8.1f %8d %4.0f %5.0f %5.0f %5s\n",
                what, d.firstPicturesMs, d.perWindow(), d.leastPerWindow(), d.cpu / s * 100.0, d.msPerFrame(),
                r.bare.cpuMsPerFrame, d.msPerFrame() / r.bare.cpuMsPerFrame, r.paced.cpuMsPerFrame,
                d.msPerFrame() / r.paced.cpuMsPerFrame, d.stallMs, d.stallOnCpuMs, d.over50,
                d.threads.gui / s * 100.0, d.threads.network / s * 100.0, d.threads.player / s * 100.0,
                d.realDrag ? "yes" : "no");
}

}  // namespace

int main(int argc, char **argv)
{
    // The encoded streams stay in the user's cache between runs, for this process and the virtual devices' alike.
    const QByteArray cache = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") ? qgetenv("HOME") + "/.cache"
                                                                            : qgetenv("XDG_CACHE_HOME");
    zqBenchPrepare();
    qputenv("XDG_CACHE_HOME", cache);
    QApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    wallOptions options;
    options.runs = 3;
    options.walls = {16, 64};
    const bool read = options.parse(argc, argv);
    if (!read || std::any_of(options.walls.begin(), options.walls.end(), [](int n) { return n != 16 && n != 64; })) {
        std::fprintf(stderr, "Usage: bench_walldrop [--seconds S] [--runs R] [--walls 16,64]\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !zqBenchOpen(dir.path()))
        return 1;

    Json::Value configJson = deviceConfig(kRecorders, kChannels);
    for (Json::Value &d : configJson["devices"]) {
        d["sub width"] = kSubWidth;
        d["sub height"] = kSubHeight;
    }
    std::printf("Encoding %d channels of %d s of 1080p and %dx%d H.264 at %d frames/s (kept in the cache folder)...\n",
                kChannels, kLoopSeconds, kSubWidth, kSubHeight, kFps);
    std::fflush(stdout);
    std::string error;
    std::vector<stream> mainStreams, subStreams;
    if (!encodeStreams(configJson, kMainStream, mainStreams, error) ||
        !encodeStreams(configJson, kSubStream, subStreams, error)) {
        std::fprintf(stderr, "bench_walldrop: %s\n", error.c_str());
        return 1;
    }
    deviceProcess sim;
    if (!sim.start(zqdevsimjson::write(configJson), error)) {
        std::fprintf(stderr, "bench_walldrop: %s\n", error.c_str());
        return 1;
    }
    std::vector<zqBenchDevice> stored;
    for (size_t i = 0; i < sim.devices(); ++i) {
        zqBenchDevice d;
        d.name = QStringLiteral("Bench NVR %1").arg(i + 1);
        d.mediaPort = sim.port(i);
        d.devType = DeviceIteminfo::DevNvr;
        d.user = QString::fromLatin1(kUser);
        d.password = QString::fromLatin1(kPassword);
        for (int c = 0; c < kChannels; ++c)
            d.channelNames << QStringLiteral("CH%1").arg(c + 1);
        stored.push_back(d);
    }
    if (!zqBenchStoreDevices(stored)) {
        std::fprintf(stderr, "bench_walldrop: the devices were not stored\n");
        return 1;
    }
    const quint64 siteId = storeSiteGroup();
    if (!siteId) {
        std::fprintf(stderr, "bench_walldrop: the site group was not stored\n");
        return 1;
    }

    ZQNetInit();
    ZQPlayInitPlayLib(4, 0, 0);
    auto *thread = new zqdevthread;
    zqdevsession::instance()->setWorkThread(thread);
    PreviewVideo::setWorkThread(thread);
    becomeAdministrator();
    int status = 0;
    {
        zqEquipmentModel list;
        zqtreemodel tree;
        tree.setEquipmentModel(&list);
        list.setTreeModel(&tree);
        zqBenchLoadSteps steps;
        if (!zqBenchLoad(list, tree, &steps) || list.deviceCount() != kRecorders) {
            std::fprintf(stderr, "bench_walldrop: the stored devices did not load\n");
            return 1;
        }
        list.startUpLogin();
        if (!zqBenchSpin([&] { return allOnline(list, tree); }, kStartTimeoutMs)) {
            std::fprintf(stderr, "bench_walldrop: the virtual recorders did not come online\n");
            status = 1;
        }
        grantDevicePreview(list);
        rightsTree lookup(tree);
        zqcustomtreewidget::setTreeModel(&tree);
        std::unique_ptr<livePage> live(status ? nullptr : new livePage);
        zqitemdata *site = tree.findGroupById(siteId);
        const QList<zqchanneldata *> first = list.allDevices().isEmpty()
                                                 ? QList<zqchanneldata *>()
                                                 : tree.getDevChannels(quint64(list.allDevices().first()->m_id));
        zqitemdata *group = first.isEmpty() ? nullptr : tree.findGroupById(first.first()->m_groupId);
        if (live && (!site || !group)) {
            std::fprintf(stderr, "bench_walldrop: the tree has no site group or device group\n");
            status = 1;
        }
        std::printf("%d virtual recorders of %d channels in process %lld on 127.0.0.1, stored, loaded and logged in by "
                    "the start-up login; the live view page in a 1920x1080 window; %d processors; platform %s; "
                    "%.0f s a measurement\n",
                    kRecorders, kChannels, static_cast<long long>(sim.pid()), zqplay::usableProcessors(),
                    qPrintable(QGuiApplication::platformName()), options.seconds);
        std::printf("first pics: from the drop until every window painted its first picture; stall: the GUI's "
                    "longest while they open; CPU: the process's (the devices run apart); bare: libavcodec decoding of "
                    "the same streams one after the other with the wall's decoder threads, paced: side by side at %d "
                    "frames/s each; drag: the drop came inside the tree's own drag\n",
                    kFps);
        std::map<int, std::vector<rowFigures>> rows;
        for (int r = 0; r < options.runs && !status; ++r) {
            std::printf("run %d (load average %s):\n", r + 1, loadAverage().c_str());
            printHeader();
            for (const int count : options.walls) {
                const bool sub = count == 64;
                std::vector<const stream *> shown;
                for (int i = 0; i < count; ++i)
                    shown.push_back(&(sub ? subStreams : mainStreams)[size_t(i % kChannels)]);
                rowFigures row;
                row.bare = bareDecode(shown, 1, count);
                row.paced = pacedBareDecode(shown, options.seconds);
                row.drop = dropAndMeasure(*live, tree, sub ? site : group, count, sub ? kSubStream : kMainStream,
                                          options.seconds);
                if (!row.drop.ok || !live->stopAll()) {
                    status = 1;
                    break;
                }
                if (row.drop.onStream != count)
                    std::printf("  (%d of %d windows on the %s stream)\n", row.drop.onStream, count,
                                sub ? "sub" : "main");
                const std::string what = std::to_string(count) +
                                         (sub ? " sub, site group drop " : " main, group drop ") +
                                         std::to_string(row.drop.window.width()) + "x" +
                                         std::to_string(row.drop.window.height());
                printRow(what.c_str(), row);
                rows[count].push_back(row);
                std::fflush(stdout);
            }
        }
        for (const auto &entry : rows) {
            const std::vector<rowFigures> &v = entry.second;
            const auto median = [&v](const std::function<double(const rowFigures &)> &f) {
                std::vector<double> x;
                for (const rowFigures &r : v)
                    x.push_back(f(r));
                return zqBenchMedian(x);
            };
            const double rate = median([](const rowFigures &r) { return r.drop.perWindow(); });
            const double least = median([](const rowFigures &r) { return r.drop.leastPerWindow(); });
            const double firstMs = median([](const rowFigures &r) { return r.drop.firstPicturesMs; });
            double stall = 0;
            for (const rowFigures &r : v)
                stall = std::max(stall, r.drop.stallMs);
            std::printf("median of %zu runs, %d windows: %.1f frames/s a window (slowest %.1f; goal full rate, at "
                        "least %.0f: %s), first pictures %.0f ms%s, %.3f ms CPU a frame = %.2f x bare, %.2f x paced "
                        "bare; longest GUI stall while opening %.1f ms\n",
                        v.size(), entry.first, rate, least, kGoalRate, least >= kGoalRate ? "met" : "missed", firstMs,
                        entry.first == 16 ? (firstMs < kGoalFirstPicturesMs ? " (goal under 3 s: met)"
                                                                            : " (goal under 3 s: missed)")
                                          : "",
                        median([](const rowFigures &r) { return r.drop.msPerFrame(); }),
                        median([](const rowFigures &r) { return r.drop.msPerFrame() / r.bare.cpuMsPerFrame; }),
                        median([](const rowFigures &r) { return r.drop.msPerFrame() / r.paced.cpuMsPerFrame; }),
                        stall);
        }
        live.reset();
        list.logoutAllDevices();
        zqBenchSpin(
            [&] {
                return std::all_of(list.allDevices().begin(), list.allDevices().end(),
                                   [](const DeviceIteminfo *d) { return !d->m_conn && !d->isOnline(); });
            },
            10000);
        zqcustomtreewidget::setTreeModel(nullptr);
    }
    zqCurrentUser::clear();
    PreviewVideo::setWorkThread(nullptr);
    zqdevsession::instance()->setWorkThread(nullptr);
    thread->stopWork();
    zqBenchSpin([thread] { return !thread->isThreadRunning(); }, 10000);
    delete thread;
    ZQPlayDeinitPlayLib();
    ZQNetRelease();
    zqBenchClose();
    return status;
}


