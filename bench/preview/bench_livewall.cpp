// Timed tool: the video wall through the whole live path. Virtual recorders in their own process (zqdevsim) serve
// camera-like 1080p25 H.264 on 127.0.0.1; the client logs each in through its device session, and every window of
// a wall of 16 and of 36 in one full-HD top window opens one main stream through the device's adapter, the SDK
// wrapper and the player, with the window's state icons over the picture. Against it, in the same run: bare
// libavcodec decoding of the very same streams, and the player fed the same frames directly.
// A picture counts as shown when the window painted it. Run under a real X server so that windows really draw:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" bench_livewall [--seconds S] [--runs R]
//       [--walls 16,36] [--devices D] [--threads]   (--threads: CPU per frame by thread name)

#include "devbase.h"
#include "deviceiteminfo.h"
#include "qdevdataevent.h"
#include "zqbenchdevsim.h"
#include "zqbenchlive.h"
#include "zqbenchstall.h"
#include "zqbenchtree.h"
#include "zqbenchvideo.h"
#include "zqchanneldata.h"
#include "zqdatabase.h"
#include "zqdevsession.h"
#include "zqdevsimdevice.h"
#include "zqdevthread.h"
#include "zqdrawalarmpic.h"
#include "zqeventtypes.h"
#include "zqloginmode.h"
#include "previewplaystate.h"
#include "previewvideo.h"
#include "zqnet.h"
#include "zqtreenodehost.h"
#include "zqvideosurface.h"

#include <QApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace zqbench;

bool g_threadDetail = false;

// Goals: CPU per shown frame against bare decoding, and what the road and the window add to the player's own.
constexpr double kGoalOfBare = 1.3;
constexpr double kGoalOverPlayer = 1.05;
// The icons a playing window shows on a main stream that records: recording and main stream.
constexpr int kIconBits = (1 << 4) | (1 << 7);

// Status texts of the preview sessions, as a window receives them.
class statusProbe : public QObject
{
public:
    int opened = 0;
    int failed = 0;
    QStringList failures;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != zqEventType::kPreview)
            return QObject::event(e);
        const QString status = QJsonDocument::fromJson(static_cast<QDevDataEvent *>(e)->bytes())
                                   .object()
                                   .value(QStringLiteral("status"))
                                   .toString();
        if (status == QLatin1String("open stream success")) {
            ++opened;
        } else if (status == QLatin1String("open stream failed") || status.contains(QLatin1String("closed")) ||
                   status == QLatin1String("max preivew number") || status == QLatin1String("max_num")) {
            ++failed;
            failures << status;
        }
        return true;
    }
};

// One virtual recorder logged in through the device session, with the channels its login produced.
struct liveDevice
{
    std::unique_ptr<DeviceIteminfo> info;
    QList<zqchanneldata *> channels;
};

bool loginDevices(const deviceProcess &sim, int channels, std::vector<liveDevice> &devices)
{
    for (size_t i = 0; i < sim.devices(); ++i) {
        liveDevice d;
        d.info = std::make_unique<DeviceIteminfo>(true);
        DeviceIteminfo &info = *d.info;
        info.m_id = qint64(i + 1);
        info.m_name = QStringLiteral("Bench NVR %1").arg(i + 1);
        info.m_address = QStringLiteral("127.0.0.1");
        info.m_loginPortType = DeviceIteminfo::ProtocolMedia;
        info.m_mediaPort = quint16(sim.port(i));
        info.m_user = QString::fromLatin1(kUser);
        info.m_password = QString::fromLatin1(kPassword);
        devices.push_back(std::move(d));
    }
    for (liveDevice &d : devices) {
        // Stands in for the tree, which takes the channels as its nodes.
        QObject::connect(d.info.get(), &DeviceIteminfo::newChannelsReady, d.info.get(),
                         [&d](DeviceIteminfo *, const QList<zqchanneldata *> &taken) { d.channels << taken; });
        d.info->login();
    }
    return waitFor(
        [&] {
            return std::all_of(devices.begin(), devices.end(), [&](const liveDevice &d) {
                return d.info->isOnline() && d.channels.size() >= channels;
            });
        },
        kStartTimeoutMs);
}

// Stands in for the tree: channels find their devices, and every right is granted.
class deviceHost : public zqtreenodehost
{
public:
    explicit deviceHost(const std::vector<liveDevice> &devices) : m_devices(devices) { install(this); }
    ~deviceHost() override { uninstall(this); }
    DeviceIteminfo *deviceById(quint64 id) const override
    {
        for (const liveDevice &d : m_devices)
            if (quint64(d.info->m_id) == id)
                return d.info.get();
        return nullptr;
    }
    bool hasChannelRight(Right, const zqchanneldata *) const override { return true; }

private:
    const std::vector<liveDevice> &m_devices;
};

void logoutDevices(std::vector<liveDevice> &devices)
{
    for (liveDevice &d : devices)
        d.info->logout(false, false, true, true);
    waitFor([&] { return std::all_of(devices.begin(), devices.end(), [](const liveDevice &d) { return !d.info->m_conn; }); },
            10000);
    for (liveDevice &d : devices)
        qDeleteAll(d.channels);
    devices.clear();
}

// Window i shows channel i / D of device i % D, so that every recorder carries its share of the wall.
struct windowSource
{
    liveDevice *device;
    int channel;
};
windowSource sourceOf(std::vector<liveDevice> &devices, int window)
{
    const size_t d = size_t(window) % devices.size();
    return {&devices[d], window / int(devices.size())};
}

// A plain window with the live window's state icons over its picture.
QWidget *iconWindow(int)
{
    auto *window = new QWidget;
    new zqdrawalarmpic(window, window);
    return window;
}

void layoutIcons(wall &w, int count)
{
    for (int i = 0; i < count; ++i) {
        QWidget *window = w.window(i);
        if (auto *icons = window->findChild<zqdrawalarmpic *>())
            icons->refreshIcons(window->width(), window->height(), kIconBits);
    }
}

// What a wall showed by the pictures its windows painted, and how long the event loop was away meanwhile.
struct roadFigures
{
    wallFigures wall;
    double stallMs = 0, stallOnCpuMs = 0;
    int over50 = 0;
    int leastShown = 0, mostShown = 0;
    std::string threadShares;
    bool ok = false;

    double perWindow() const { return wall.seconds > 0 ? wall.shown / wall.seconds / wall.count : 0; }
    double leastPerWindow() const { return wall.seconds > 0 ? leastShown / wall.seconds : 0; }
};

// CPU seconds of the process's threads by name, numbers at the end of a name left out, the GUI thread as "GUI".
std::map<std::string, double> cpuByThreadName()
{
    std::map<std::string, double> out;
    eachThreadCpu([&](std::string name, bool main, double seconds) {
        while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '-'))
            name.pop_back();
        out[main ? std::string("GUI") : name] += seconds;
    });
    return out;
}

// Counts painted pictures and stalls over the measured span of a wall.
class spanProbe
{
public:
    std::function<void()> began()
    {
        return [this] {
            m_threads = cpuByThreadName();
            m_counter.restart();
            m_meter.start();
        };
    }
    std::function<void()> ended()
    {
        return [this] {
            m_meter.stop();
            m_counter.stop();
            for (const auto &t : cpuByThreadName())
                m_threads[t.first] = t.second - m_threads[t.first];
        };
    }
    // Where the time went: ms CPU per shown picture by thread name, the largest first.
    std::string threadShares(int shown) const
    {
        std::vector<std::pair<double, std::string>> v;
        for (const auto &t : m_threads)
            if (t.second > 0)
                v.emplace_back(t.second * 1000.0 / std::max(1, shown), t.first);
        std::sort(v.rbegin(), v.rend());
        std::string out;
        for (const auto &e : v)
            if (e.first >= 0.005)
                out += (out.empty() ? "" : ", ") + e.second + " " + std::to_string(e.first).substr(0, 5);
        return out;
    }
    roadFigures figures(const wallFigures &f) const
    {
        roadFigures r;
        r.wall = f;
        r.wall.shown = m_counter.total();
        r.stallMs = m_meter.longestMs();
        r.stallOnCpuMs = m_meter.longestOnCpuMs();
        r.over50 = m_meter.over50();
        std::tie(r.leastShown, r.mostShown) = m_counter.spread(f.count);
        r.threadShares = threadShares(r.wall.shown);
        r.ok = true;
        return r;
    }

private:
    shownCounter m_counter;
    zqBenchStallMeter m_meter;
    std::map<std::string, double> m_threads;
};

// The client's road into plain windows with icons: each window's preview started through its device's adapter.
roadFigures adapterRoad(std::vector<liveDevice> &devices, int count, double seconds)
{
    roadFigures out;
    wall w(count, iconWindow);
    layoutIcons(w, count);
    statusProbe probe;
    std::vector<std::pair<QSharedPointer<devBase>, void *>> sessions;
    for (int i = 0; i < count; ++i) {
        const windowSource s = sourceOf(devices, i);
        QJsonObject options{{"channel", s.channel}, {"stream type", "main stream"}, {"auto connect", true}};
        const QByteArray json = QJsonDocument(options).toJson(QJsonDocument::Compact);
        devPlayRequest r;
        r.receiver = &probe;
        r.user = w.window(i);
        r.json = json.constData();
        r.window = reinterpret_cast<void *>(w.window(i)->winId());
        QSharedPointer<devBase> adapter = s.device->info->m_conn;
        void *session = adapter ? adapter->startPreview(r) : nullptr;
        if (session)
            sessions.emplace_back(adapter, session);
    }
    const bool ok = int(sessions.size()) == count &&
                    waitFor([&] { return probe.opened >= count || probe.failed > 0; }, kStartTimeoutMs) &&
                    probe.failed == 0;
    if (ok) {
        spanProbe span;
        out = span.figures(w.measure(seconds, span.began(), span.ended()));
    } else {
        std::fprintf(stderr, "bench_livewall: the wall of %d did not start (%zu sessions, %d opened, %d failed: %s)\n",
                     count, sessions.size(), probe.opened, probe.failed,
                     qPrintable(probe.failures.join(QStringLiteral(", "))));
    }
    for (auto &s : sessions)
        s.first->stopPreview(s.second);
    return out;
}

// The live view's road: live windows in their frames, each bound to its channel and started as the grid starts
// it, the SDK's start and stop on the device work thread.
roadFigures windowRoad(std::vector<liveDevice> &devices, int count, double seconds)
{
    roadFigures out;
    wall w(count, [](int) { return new PreviewVideoFrame(nullptr, 0); });
    std::vector<PreviewVideo *> videos;
    for (int i = 0; i < count; ++i) {
        const windowSource s = sourceOf(devices, i);
        zqchanneldata *channel = s.device->channels.value(s.channel);
        auto *frame = static_cast<PreviewVideoFrame *>(w.window(i));
        PreviewVideo *video = frame->video();
        channel->m_streamType = PreviewVideo::StreamMain;
        frame->setChannel(channel);
        video->setChannel(channel);
        video->startPreview();
        video->setProportionMode(PreviewVideo::ProportionFullWindow);
        videos.push_back(video);
    }
    const auto settled = [&] {
        return std::all_of(videos.begin(), videos.end(), [](const PreviewVideo *v) {
            return v->isPictureRendered() || v->stopReason() != PreviewVideo::StopNone;
        });
    };
    const bool ok = waitFor(settled, kStartTimeoutMs) &&
                    std::all_of(videos.begin(), videos.end(), [](const PreviewVideo *v) {
                        return v->isPictureRendered() && v->streamType() == PreviewVideo::StreamMain;
                    });
    if (ok) {
        // A recording main stream's icons, until the window sets its own.
        for (PreviewVideo *v : videos)
            if (v->iconFlags() == 0)
                v->iconStrip()->refreshIcons(v->width(), v->height(), kIconBits);
        spanProbe span;
        out = span.figures(w.measure(seconds, span.began(), span.ended()));
    } else {
        int failed = 0;
        for (const PreviewVideo *v : videos)
            failed += v->isPictureRendered() ? 0 : 1;
        std::fprintf(stderr, "bench_livewall: %d of %d live windows did not show a picture (first stop reason %d, "
                     "stream type %d)\n",
                     failed, count, videos.empty() ? 0 : videos.front()->stopReason(),
                     videos.empty() ? 0 : videos.front()->streamType());
    }
    std::vector<QSharedPointer<PreviewPlayState>> states;
    for (PreviewVideo *v : videos) {
        if (v->playState())
            states.push_back(v->playState());
        v->stopPreview();
    }
    // The stops run on the device work thread; the wall goes once every session is closed.
    waitFor([&] { return std::all_of(states.begin(), states.end(), [](const auto &st) { return !st->handle.load(); }); },
            kStartTimeoutMs);
    return out;
}

void printRoad(const char *what, const roadFigures &r)
{
    const wallFigures &f = r.wall;
    const threadTimes &t = f.threads;
    const double s = f.seconds > 0 ? f.seconds : 1;
    std::printf("  %-26s %4.1f frames/s per window (of %d; slowest window %.1f), CPU %4.0f%% of one core, %.3f ms per "
                "frame; threads: GUI %.0f%%, player %.0f%%, network %.0f%%, feeder %.0f%%; longest stall %.1f ms "
                "(%.1f ms on CPU), %d over 50 ms\n",
                what, r.perWindow(), kFps, r.leastPerWindow(), f.cpu / s * 100.0, f.msPerFrame(), t.gui / s * 100.0,
                t.player / s * 100.0, t.network / s * 100.0, t.feeder / s * 100.0, r.stallMs, r.stallOnCpuMs,
                r.over50);
    if (g_threadDetail)
        std::printf("    ms CPU per frame by thread: %s\n", r.threadShares.c_str());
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
    int deviceCount = 4;
    const bool read = options.parse(argc, argv, [&](const std::string &a, int &i) {
        if (a == "--devices" && i + 1 < argc)
            deviceCount = std::atoi(argv[++i]);
        else if (a == "--threads")
            g_threadDetail = true;
        else
            return false;
        return true;
    });
    if (!read || deviceCount < 1 || deviceCount > 16) {
        std::fprintf(stderr, "Usage: bench_livewall [--seconds S] [--runs R] [--walls 16,36] [--devices D] [--threads]\n");
        return 2;
    }
    const double seconds = options.seconds;
    const int runs = options.runs;
    const std::vector<int> walls = options.walls;
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    const int most = *std::max_element(walls.begin(), walls.end());
    const int channels = (most + deviceCount - 1) / deviceCount;

    const Json::Value configJson = deviceConfig(deviceCount, channels);
    std::string error;
    std::vector<stream> streams;
    size_t bytes = 0;
    if (!deviceStreams(configJson, channels, streams, bytes, error)) {
        std::fprintf(stderr, "bench_livewall: %s\n", error.c_str());
        return 1;
    }

    deviceProcess sim;
    if (!sim.start(zqdevsimjson::write(configJson), error)) {
        std::fprintf(stderr, "bench_livewall: %s\n", error.c_str());
        return 1;
    }
    ZQNetInit();
    ZQPlayInitPlayLib(4, 0, 0);
    auto *thread = new zqdevthread;
    zqdevsession::instance()->setWorkThread(thread);
    PreviewVideo::setWorkThread(thread);
    std::vector<liveDevice> devices;
    deviceHost host(devices);
    int status = 0;
    if (!loginDevices(sim, channels, devices)) {
        std::fprintf(stderr, "bench_livewall: the virtual recorders did not come online\n");
        status = 1;
    }
    std::printf("%d virtual recorders of %d channels in process %lld on 127.0.0.1, logged in through the device "
                "session; %d processors; platform %s; %.0f s a measurement\n",
                deviceCount, channels, static_cast<long long>(sim.pid()), zqplay::usableProcessors(),
                qPrintable(QGuiApplication::platformName()), seconds);

    for (const int count : walls) {
        if (status)
            break;
        std::vector<const stream *> shown;
        for (int i = 0; i < count; ++i)
            shown.push_back(&streams[size_t(sourceOf(devices, i).channel)]);
        std::printf("wall of %d windows (load average %s):\n", count, loadAverage().c_str());
        const int wallThreads = zqplay::VideoDecoder::threadsFor(count);
        const int loneThreads = zqplay::VideoDecoder::threadsFor(1);
        // Bare decoding and the roads one after the other in every run, so that a load that comes and goes on the
        // machine counts on all of them; ratios are taken within a run.
        std::vector<double> bare, paced, player, road, whole, ofBare, ofPaced, ofBareLone, ofPlayer, rate, least,
            ownCost;
        double longestStall = 0;
        for (int p = 0; p < runs; ++p) {
            const result bareLone = bareDecode(shown, 1, 1);
            const result bareWall = bareDecode(shown, 1, count);
            const result barePaced = pacedBareDecode(shown, seconds);
            std::printf("  bare libavcodec decode of the %d streams: %.3f ms CPU per frame one after the other with %d "
                        "thread(s) as on this wall (%.3f ms with %d thread(s)); %.3f ms side by side at %.1f frames/s "
                        "each\n",
                        count, bareWall.cpuMsPerFrame, wallThreads, bareLone.cpuMsPerFrame, loneThreads,
                        barePaced.cpuMsPerFrame, barePaced.fps / count);
            spanProbe span;
            const roadFigures direct =
                span.figures(playerWall(shown, count, seconds, false, span.began(), span.ended()));
            printRoad("player fed directly:", direct);
            const roadFigures live = adapterRoad(devices, count, seconds);
            if (!live.ok) {
                status = 1;
                break;
            }
            printRoad("device road, icon windows:", live);
            const roadFigures windows = windowRoad(devices, count, seconds);
            if (!windows.ok) {
                status = 1;
                break;
            }
            printRoad("live windows (whole path):", windows);
            const double x = windows.wall.msPerFrame();
            bare.push_back(bareWall.cpuMsPerFrame);
            paced.push_back(barePaced.cpuMsPerFrame);
            ofPaced.push_back(x / barePaced.cpuMsPerFrame);
            player.push_back(direct.wall.msPerFrame());
            road.push_back(live.wall.msPerFrame());
            whole.push_back(x);
            ofBare.push_back(x / bareWall.cpuMsPerFrame);
            ofBareLone.push_back(x / bareLone.cpuMsPerFrame);
            ofPlayer.push_back(x / direct.wall.msPerFrame());
            rate.push_back(windows.perWindow());
            least.push_back(windows.leastPerWindow());
            longestStall = std::max(longestStall, windows.stallMs);
            // The threads only the road has (network, GUI work for windows and events) against the direct wall's
            // feeder and GUI: what the process figure cannot tell apart from the machine's noise.
            const auto perFrame = [](double seconds, const roadFigures &f) {
                return seconds * 1000.0 / std::max(1, f.wall.shown);
            };
            ownCost.push_back((perFrame(windows.wall.threads.network + windows.wall.threads.gui, windows) -
                               perFrame(direct.wall.threads.feeder + direct.wall.threads.gui, direct)) /
                              direct.wall.msPerFrame());
        }
        if (whole.empty())
            continue;
        std::printf("  median of %zu runs, whole path: %.1f frames/s per window (slowest window %.1f), %.3f ms CPU per "
                    "shown frame = %.2f x bare decoding with %d thread(s) as on this wall (%.3f ms; goal at most "
                    "%.2f), %.2f x with %d thread(s), %.2f x bare decoding side by side (%.3f ms); longest GUI "
                    "stall %.1f ms\n",
                    whole.size(), zqBenchMedian(rate), zqBenchMedian(least), zqBenchMedian(whole),
                    zqBenchMedian(ofBare), wallThreads, zqBenchMedian(bare), kGoalOfBare, zqBenchMedian(ofBareLone),
                    loneThreads, zqBenchMedian(ofPaced), zqBenchMedian(paced), longestStall);
        std::printf("  against the player fed directly (%.3f ms): device road %.3f ms, whole path %.3f x (goal at most "
                    "%.2f); by threads the network, session and window work adds %.1f%% of the player's CPU\n",
                    zqBenchMedian(player), zqBenchMedian(road), zqBenchMedian(ofPlayer), kGoalOverPlayer,
                    zqBenchMedian(ownCost) * 100.0);
        std::fflush(stdout);
    }
    logoutDevices(devices);
    PreviewVideo::setWorkThread(nullptr);
    zqdevsession::instance()->setWorkThread(nullptr);
    thread->stopWork();
    waitFor([thread] { return !thread->isThreadRunning(); }, 10000);
    delete thread;
    ZQPlayDeinitPlayLib();
    ZQNetRelease();
    return status;
}
