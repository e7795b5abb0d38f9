// Timed tool: bare libavcodec decoding of a 1080p H.264 stream against the player's decode, convert and
// draw into a widget, then walls of 16 and 36 windows playing it live. The player gives a lone stream more decoding
// threads than each stream of a wall; bare decoding is measured with both, and every ratio names its own.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen zqplaybench [seconds]

#include "zqbenchvideo.h"

#include <QApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace zqbench;

std::vector<zqmedia::Frame> makeStream(int seconds)
{
    const std::shared_ptr<const zqmedialoop> loop = zqmediagen::loop(cameraSpec(seconds));
    return loop ? framesOf(*loop) : std::vector<zqmedia::Frame>();
}

std::atomic<int> g_painted{0};
std::atomic<int> g_shown{0};

void onDraw(void *, int, int, void *) { ++g_painted; }
void onShown(long long, void *) { ++g_shown; }

// One player drawing into one widget as fast as it can: every frame carries the same time, so the
// clock never holds a picture back, and the feeder keeps a few frames ahead of what was shown.
result playerDecodeAndDraw(const std::vector<zqmedia::Frame> &stream, int rounds, const QSize &size)
{
    QWidget window;
    window.resize(size);
    window.show();
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    ZQPlaySetPlayWndEx(play, &window, nullptr);
    ZQPlayRegisterSdkwrapperDrawCallback(play, &onDraw, nullptr);
    ZQPlayCallbackTable table{};
    table.playedTime = &onShown;
    ZQPlayRegisterManyCallbacks(play, &table);
    ZQPlayStartPlay(play);
    QCoreApplication::processEvents();
    g_shown = 0;
    g_painted = 0;
    const int total = int(stream.size()) * rounds;
    std::atomic<bool> done{false};
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    std::thread feeder([&] {
        for (int r = 0; r < rounds; ++r) {
            for (const zqmedia::Frame &f : stream) {
                zqmedia::FrameHeader h = f.header;
                h.time = kEpochUs;
                const std::vector<uint8_t> bytes = zqmedia::encodeFrame(h, f.payload.data(), f.payload.size());
                while (int(&f - &stream[0]) + r * int(stream.size()) - g_shown.load() > 6)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
            }
        }
        done = true;
    });
    // Sleeps until the surface asks for a repaint; a spinning loop would be counted as the player's CPU. The
    // last picture may be counted after its repaint request woke the loop, so a slow tick looks again.
    QTimer tick;
    tick.start(kTickMs);
    while (g_shown.load() < total)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    feeder.join();
    ZQPlayDestroyPlayInstance(play);
    std::printf("    pictures painted by the GUI thread: %d of %d decoded\n", g_painted.load(), total);
    return {total / seconds, cpu * 1000.0 / total};
}

// A wall of windows, each playing the stream live at its own 25 frames per second.
void showWall(const std::vector<zqmedia::Frame> &stream, int count, double seconds, const result &bareLone,
              const result &bareWall)
{
    const wallFigures f = playerWall({&stream}, count, seconds);
    const double msPerFrame = f.msPerFrame();
    std::printf("  wall of %d windows (%dx%d each): %.1f frames/s per window (of %d), %.0f frames/s in all, "
                "CPU %.0f%% of one core (%.2f ms per frame), %d cores\n",
                count, f.window.width(), f.window.height(), f.perWindow(), kFps, f.shown / f.seconds,
                f.cpu / f.seconds * 100.0, msPerFrame, QThread::idealThreadCount());
    std::printf("    CPU per frame against bare decoding: %.2f x with %d thread(s), %.2f x with %d thread(s) as on this wall\n",
                msPerFrame / bareLone.cpuMsPerFrame, zqplay::VideoDecoder::threadsFor(1),
                msPerFrame / bareWall.cpuMsPerFrame, zqplay::VideoDecoder::threadsFor(count));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    ZQPlayInitPlayLib(4, 0, 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
    std::printf("Generating 10 s of 1080p H.264 at %d frames/s...\n", kFps);
    const std::vector<zqmedia::Frame> stream = makeStream(10);
    size_t bytes = 0;
    for (const zqmedia::Frame &f : stream)
        bytes += f.payload.size();
    std::printf("  %zu frames, %.1f Mbit/s\n", stream.size(), bytes * 8.0 / 10 / 1e6);

    const int rounds = qEnvironmentVariableIntValue("ZQ_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("ZQ_BENCH_ROUNDS") : 2;
    // Bare decoding is measured again next to each of the player's runs, so that a load that comes and goes on the
    // machine counts on both sides.
    result bare, bareWall;
    auto measureBare = [&](int streams) {
        const result r = bareDecode({&stream}, rounds, streams);
        std::printf("bare libavcodec decode, %d thread(s): %7.1f frames/s, %6.2f ms CPU per frame\n",
                    zqplay::VideoDecoder::threadsFor(streams), r.fps, r.cpuMsPerFrame);
        return r;
    };
    for (const QSize size : {QSize(32, 18), QSize(960, 540), QSize(1920, 1080)}) {
        bare = measureBare(1);
        const result player = playerDecodeAndDraw(stream, rounds, size);
        std::printf("player decode+convert+draw %4dx%-4d: %7.1f frames/s, %6.2f ms CPU per frame, ratio %.2f\n",
                    size.width(), size.height(), player.fps, player.cpuMsPerFrame, player.fps / bare.fps);
    }
    if (qEnvironmentVariableIsSet("ZQ_BENCH_NO_WALL")) {
        ZQPlayDeinitPlayLib();
        return 0;
    }
    for (const int count : {16, 36}) {
        bare = measureBare(1);
        bareWall = measureBare(count);
        showWall(stream, count, seconds, bare, bareWall);
    }
    ZQPlayDeinitPlayLib();
    return 0;
}
