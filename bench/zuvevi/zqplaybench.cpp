// Timed tool: bare libavcodec decoding of a 1080p H.264 stream against the player's decode, convert and
// draw into a widget, then walls of 16 and 36 windows playing it live. The player gives a lone stream more decoding
// threads than each stream of a wall; bare decoding is measured with both, and every ratio names its own.
// Run under the offscreen platform: QT_QPA_PLATFORM=offscreen zqplaybench [seconds]

#include "zqmediaframe.h"
#include "zqmediagen.h"
#include "zqplay.h"
#include "zqvideodecoder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 25;

double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The virtual device's test pattern with camera-like noise, so that every frame carries real work for the decoder.
std::vector<zqmedia::Frame> makeStream(int seconds)
{
    zqmediaspec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.fps = kFps;
    spec.seconds = seconds;
    spec.gop = 2 * kFps;
    spec.bitrateKbps = 4000;
    spec.grain = 6;
    std::vector<zqmedia::Frame> out;
    const std::shared_ptr<const zqmedialoop> loop = zqmediagen::loop(spec);
    if (!loop)
        return out;
    for (const zqmediapacket &p : loop->packets) {
        zqmedia::Frame f;
        f.header.kind = p.key ? zqmedia::FrameKey : zqmedia::FrameDelta;
        f.header.codec = zqmedia::CodecH264;
        f.header.time = 1709632800000000LL + p.timeUs;
        f.header.width = kWidth;
        f.header.height = kHeight;
        f.payload = p.data;
        out.push_back(std::move(f));
    }
    return out;
}

struct Result {
    double fps = 0;
    double cpuMsPerFrame = 0;
};

// Decoding alone, threaded as the player decodes a live stream when so many play at once.
Result bareDecode(const std::vector<zqmedia::Frame> &stream, int rounds, int streams)
{
    const AVCodec *c = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext *ctx = avcodec_alloc_context3(c);
    ctx->thread_count = zqplay::VideoDecoder::threadsFor(streams);
    ctx->thread_type = FF_THREAD_SLICE;
    ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    avcodec_open2(ctx, c, nullptr);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    int frames = 0;
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    for (int r = 0; r < rounds; ++r) {
        for (const zqmedia::Frame &f : stream) {
            av_new_packet(packet, int(f.payload.size()));
            memcpy(packet->data, f.payload.data(), f.payload.size());
            avcodec_send_packet(ctx, packet);
            av_packet_unref(packet);
            while (avcodec_receive_frame(ctx, frame) == 0) {
                ++frames;
                av_frame_unref(frame);
            }
        }
    }
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return {frames / seconds, cpu * 1000.0 / frames};
}

std::atomic<int> g_painted{0};
std::atomic<int> g_shown{0};

void onDraw(void *, int, int, void *) { ++g_painted; }
void onShown(long long, void *) { ++g_shown; }

// One player drawing into one widget as fast as it can: every frame carries the same time, so the
// clock never holds a picture back, and the feeder keeps a few frames ahead of what was shown.
Result playerDecodeAndDraw(const std::vector<zqmedia::Frame> &stream, int rounds, const QSize &size)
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
                h.time = 1709632800000000LL;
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
    tick.start(20);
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
void wall(const std::vector<zqmedia::Frame> &stream, int count, double seconds, const Result &bareLone,
          const Result &bareWall)
{
    const int columns = int(std::ceil(std::sqrt(double(count))));
    QWidget top;
    top.resize(1920, 1080);
    QGridLayout *grid = new QGridLayout(&top);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    std::vector<QWidget *> windows;
    std::vector<void *> players;
    for (int i = 0; i < count; ++i) {
        QWidget *w = new QWidget;
        grid->addWidget(w, i / columns, i % columns);
        windows.push_back(w);
    }
    top.show();
    QCoreApplication::processEvents();
    g_shown = 0;
    for (QWidget *w : windows) {
        void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
        ZQPlaySetPlayWndEx(play, w, nullptr);
        ZQPlayCallbackTable table{};
        table.playedTime = &onShown;
        ZQPlayRegisterManyCallbacks(play, &table);
        ZQPlayStartPlay(play);
        players.push_back(play);
    }
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        // Every window gets each frame at its time, as devices would send it.
        const auto start = std::chrono::steady_clock::now();
        for (size_t n = 0; !stop.load(); ++n) {
            const zqmedia::Frame &f = stream[n % stream.size()];
            std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(n) * 1000000 / kFps));
            zqmedia::FrameHeader h = f.header;
            h.time = 1709632800000000LL + int64_t(n) * 1000000 / kFps;
            const std::vector<uint8_t> bytes = zqmedia::encodeFrame(h, f.payload.data(), f.payload.size());
            for (void *play : players)
                ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
        }
    });
    // Let the decoders settle, then measure.
    QElapsedTimer warm;
    warm.start();
    QTimer tick;
    tick.start(20); // wakes the loop when no window repaints
    while (warm.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const int shown0 = g_shown.load();
    g_painted = 0;
    const double cpu0 = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const double elapsed = timer.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    const int shown = g_shown.load() - shown0;
    stop = true;
    feeder.join();
    for (void *play : players)
        ZQPlayDestroyPlayInstance(play);
    const double msPerFrame = cpu * 1000.0 / std::max(1, shown);
    std::printf("  wall of %d windows (%dx%d each): %.1f frames/s per window (of %d), %.0f frames/s in all, "
                "CPU %.0f%% of one core (%.2f ms per frame), %d cores\n",
                count, windows[0]->width(), windows[0]->height(), shown / elapsed / count, kFps, shown / elapsed,
                cpu / elapsed * 100.0, msPerFrame, QThread::idealThreadCount());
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
    Result bare, bareWall;
    auto measureBare = [&](int streams) {
        const Result r = bareDecode(stream, rounds, streams);
        std::printf("bare libavcodec decode, %d thread(s): %7.1f frames/s, %6.2f ms CPU per frame\n",
                    zqplay::VideoDecoder::threadsFor(streams), r.fps, r.cpuMsPerFrame);
        return r;
    };
    for (const QSize size : {QSize(32, 18), QSize(960, 540), QSize(1920, 1080)}) {
        bare = measureBare(1);
        const Result player = playerDecodeAndDraw(stream, rounds, size);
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
        wall(stream, count, seconds, bare, bareWall);
    }
    ZQPlayDeinitPlayLib();
    return 0;
}
