// Timed tool: the whole live path as the client uses it. A virtual recorder in its own process (zqdevsim) serves
// camera-like 1080p25 H.264 on 127.0.0.1; the SDK wrapper logs in and starts one preview a window on a wall of 16
// and of 36 windows. Against it, in the same run: bare libavcodec decoding of the very same streams, and the player
// fed the same frames directly (the player benchmark's wall). The device runs in another process, so that the
// process's CPU time is the client's alone; per-thread times tell where it goes.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen zqlivebench [--seconds S] [--runs R] [--walls 16,36]

#include "sdkwrapper.h"
#include "zqbenchdevsim.h"
#include "zqbenchvideo.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"
#include "zqnet.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace zqbench;

// Goal: the wrapper and network road adds less than this to the player's CPU per frame.
constexpr double kGoal = 1.05;

// What the wrapper's callbacks tell one wall: login, opened streams, shown pictures.
struct liveProbe
{
    wall *shownOn = nullptr;
    std::atomic<bool> loggedIn{false};
    std::atomic<int> opened{0};
    std::atomic<int> failed{0};

    static void onLogin(const char *text, void *user)
    {
        if (text && std::strstr(text, "\"success\""))
            static_cast<liveProbe *>(user)->loggedIn = true;
    }
    static void onStatus(const char *text, void *user)
    {
        auto *self = static_cast<liveProbe *>(user);
        if (!text)
            return;
        if (std::strstr(text, "\"open stream success\""))
            ++self->opened;
        else if (std::strstr(text, "\"open stream failed\"") || std::strstr(text, "\"preivew closed\""))
            ++self->failed;
    }
    static void onShown(long long time, void *user) { wall::onShown(time, static_cast<liveProbe *>(user)->shownOn); }
};

// The client's road: one device login, one preview a window through the SDK wrapper's call surface.
bool wrapperWall(int port, int count, double seconds, wallFigures &f)
{
    wall w(count);
    liveProbe probe;
    probe.shownOn = &w;
    void *device = sdkwrapper_create_device(SDK_KIND_OWN);
    Json::Value login;
    login["ip or id"] = "127.0.0.1";
    login["port"] = port;
    login["user"] = kUser;
    login["password"] = kPassword;
    login["protocol"] = "media";
    const std::string loginText = zqdevsimjson::write(login);
    bool ok = sdkwrapper_device_login(SDK_KIND_OWN, device, loginText.c_str(), liveProbe::onLogin, nullptr, nullptr,
                                      &probe) == SDKWRAPPER_OK &&
              waitFor([&] { return probe.loggedIn.load(); }, kStartTimeoutMs);
    std::vector<void *> sessions;
    for (int i = 0; ok && i < count; ++i) {
        Json::Value options;
        options["channel"] = i;
        options["stream type"] = "main stream";
        options["auto connect"] = true;
        const std::string text = zqdevsimjson::write(options);
        sdkwrapper_preview_request r{};
        r.device = device;
        r.json = text.c_str();
        r.window = w.window(i);
        r.statusCallback = liveProbe::onStatus;
        r.user = &probe;
        r.playerCallbacks.playedTime = reinterpret_cast<void *>(&liveProbe::onShown);
        void *session = sdkwrapper_start_preview(SDK_KIND_OWN, &r);
        ok = session != nullptr;
        if (ok)
            sessions.push_back(session);
    }
    ok = ok && waitFor([&] { return probe.opened.load() >= count || probe.failed.load() > 0; }, kStartTimeoutMs) &&
         probe.failed.load() == 0;
    if (ok)
        f = w.measure(seconds);
    for (void *s : sessions)
        sdkwrapper_stop_preview(SDK_KIND_OWN, s);
    sdkwrapper_device_logout(SDK_KIND_OWN, device);
    sdkwrapper_destroy_device(SDK_KIND_OWN, device);
    if (!ok)
        std::fprintf(stderr, "zqlivebench: the wrapper's wall of %d did not start (login %d, %d opened, %d failed)\n",
                     count, int(probe.loggedIn.load()), probe.opened.load(), probe.failed.load());
    return ok;
}

void printWall(const char *what, const wallFigures &f)
{
    const threadTimes &t = f.threads;
    const double s = f.seconds > 0 ? f.seconds : 1;
    std::printf("  %-22s %4.1f frames/s per window (of %d), CPU %4.0f%% of one core, %.3f ms per frame; "
                "threads: GUI %.0f%%, player %.0f%%, network %.0f%%, feeder %.0f%%; longest stall %.0f ms\n",
                what, f.perWindow(), kFps, f.cpu / s * 100.0, f.msPerFrame(), t.gui / s * 100.0, t.player / s * 100.0,
                t.network / s * 100.0, t.feeder / s * 100.0, f.stallMs);
}

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    wallOptions options;
    if (!options.parse(argc, argv)) {
        std::fprintf(stderr, "Usage: zqlivebench [--seconds S] [--runs R] [--walls 16,36]\n");
        return 2;
    }
    const double seconds = options.seconds;
    const int runs = options.runs;
    const std::vector<int> walls = options.walls;
    const int channels = *std::max_element(walls.begin(), walls.end());

    const Json::Value configJson = deviceConfig(1, channels);
    std::string error;
    std::vector<stream> streams;
    size_t bytes = 0;
    if (!deviceStreams(configJson, channels, streams, bytes, error)) {
        std::fprintf(stderr, "zqlivebench: %s\n", error.c_str());
        return 1;
    }
    std::printf("  %zu frames a channel, %.1f Mbit/s a channel\n", streams[0].size(),
                double(bytes) * 8.0 / kLoopSeconds / channels / 1e6);

    deviceProcess sim;
    if (!sim.start(zqdevsimjson::write(configJson), error)) {
        std::fprintf(stderr, "zqlivebench: %s\n", error.c_str());
        return 1;
    }
    ZQNetInit();
    ZQPlayInitPlayLib(4, 0, 0);
    std::printf("virtual recorder in process %lld on 127.0.0.1:%d; %d processors; %.0f s a measurement\n",
                static_cast<long long>(sim.pid()), sim.port(), QThread::idealThreadCount(), seconds);

    int status = 0;
    for (const int count : walls) {
        std::vector<const stream *> shown;
        for (int i = 0; i < count; ++i)
            shown.push_back(&streams[size_t(i)]);
        std::printf("wall of %d windows:\n", count);
        const result bareLone = bareDecode(shown, 1, 1);
        const result bareWall = bareDecode(shown, 1, count);
        std::printf("  bare libavcodec decode of the %d streams: %.3f ms CPU per frame with %d thread(s), %.3f ms with "
                    "%d thread(s) as on this wall\n",
                    count, bareLone.cpuMsPerFrame, zqplay::VideoDecoder::threadsFor(1), bareWall.cpuMsPerFrame,
                    zqplay::VideoDecoder::threadsFor(count));
        // Runs one after the other, so that a load that comes and goes on the machine counts on both sides.
        std::vector<double> player, staggered, wrapper, feeding, spreading, receiving;
        for (int p = 0; p < runs; ++p) {
            const wallFigures direct = playerWall(shown, count, seconds);
            printWall("player fed directly:", direct);
            // The same, with frames arriving spread over the frame period as separate devices send them.
            const wallFigures spread = playerWall(shown, count, seconds, true);
            printWall("  ... staggered:", spread);
            wallFigures live;
            if (!wrapperWall(sim.port(), count, seconds, live)) {
                status = 1;
                break;
            }
            printWall("SDK wrapper + network:", live);
            player.push_back(direct.msPerFrame());
            staggered.push_back(spread.msPerFrame());
            wrapper.push_back(live.msPerFrame());
            feeding.push_back(direct.threads.feeder * 1000.0 / std::max(1, direct.shown));
            spreading.push_back(spread.threads.feeder * 1000.0 / std::max(1, spread.shown));
            receiving.push_back(live.threads.network * 1000.0 / std::max(1, live.shown));
        }
        if (wrapper.empty())
            continue;
        std::printf("  mean CPU per frame: player %.3f ms (staggered %.3f ms), wrapper road %.3f ms: %.3f x the "
                    "player's wall (goal below %.2f), %.3f x the staggered one; against bare decoding %.2f x with %d "
                    "thread(s), %.2f x with %d as on this wall\n",
                    mean(player), mean(staggered), mean(wrapper), mean(wrapper) / mean(player), kGoal,
                    mean(wrapper) / mean(staggered), mean(wrapper) / bareLone.cpuMsPerFrame,
                    zqplay::VideoDecoder::threadsFor(1), mean(wrapper) / bareWall.cpuMsPerFrame,
                    zqplay::VideoDecoder::threadsFor(count));
        // The whole process's figure moves with the machine's load by more than the goal; the threads that only the
        // road has tell its cost apart from the player's.
        std::printf("  by threads: the network library's threads (receiving and handing frames to the player) %.3f ms "
                    "per frame, the direct wall's feeder %.3f ms (staggered %.3f ms): the road adds %.1f%% of the "
                    "player's wall (%.1f%% against the staggered feeder)\n",
                    mean(receiving), mean(feeding), mean(spreading),
                    (mean(receiving) - mean(feeding)) / mean(player) * 100.0,
                    (mean(receiving) - mean(spreading)) / mean(player) * 100.0);
        std::fflush(stdout);
    }
    ZQPlayDeinitPlayLib();
    ZQNetRelease();
    return status;
}
