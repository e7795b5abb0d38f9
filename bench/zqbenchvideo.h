#pragma once

// What the video benchmarks share: the camera-like 1080p25 H.264 stream of the test pattern, bare libavcodec
// decoding as the baseline, CPU clocks of the process and of its threads, and a wall of windows timed while the Qt
// event loop runs, fed directly or by another road.

#include "zqbenchthreads.h"
#include "zqmediaframe.h"
#include "zqmediagen.h"
#include "zqplay.h"
#include "zqvideodecoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QTimer>
#include <QWidget>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zqbench {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 25;
constexpr int64_t kEpochUs = 1709632800000000LL;
constexpr int kSettleMs = 2000;
constexpr int kTickMs = 20;
// Names the wall's feeder thread so that its time is told apart from the player's.
constexpr const char *kFeederThread = "bench-feeder";

using stream = std::vector<zqmedia::Frame>;

inline double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The virtual device's test pattern with camera-like noise, so that every frame carries real work for the decoder.
inline zqmediaspec cameraSpec(int seconds)
{
    zqmediaspec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.fps = kFps;
    spec.seconds = seconds;
    spec.gop = 2 * kFps;
    spec.bitrateKbps = 4000;
    spec.grain = 6;
    return spec;
}

// The command line the wall benchmarks share: --seconds S, --runs R, --walls 16,36 (1 to 64 windows each). Other
// options go to more, which tells whether it took argv[i] and may step i past a value.
struct wallOptions
{
    double seconds = 8;
    int runs = 2;
    std::vector<int> walls = {16, 36};

    static std::vector<int> wallsOf(const char *text)
    {
        std::vector<int> out;
        for (const char *p = text; *p;) {
            char *end = nullptr;
            const long n = std::strtol(p, &end, 10);
            if (end == p || n < 1 || n > 64 || (*end && *end != ','))
                return {};
            out.push_back(int(n));
            p = *end == ',' ? end + 1 : end;
        }
        return out;
    }

    // False on a command line it cannot read.
    bool parse(int argc, char **argv, const std::function<bool(const std::string &, int &)> &more = {})
    {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--seconds" && i + 1 < argc)
                seconds = std::atof(argv[++i]);
            else if (a == "--runs" && i + 1 < argc)
                runs = std::atoi(argv[++i]);
            else if (a == "--walls" && i + 1 < argc)
                walls = wallsOf(argv[++i]);
            else if (!more || !more(a, i))
                return false;
        }
        return !walls.empty() && seconds > 0 && runs >= 1;
    }
};

inline stream framesOf(const zqmedialoop &loop)
{
    stream out;
    for (const zqmediapacket &p : loop.packets) {
        zqmedia::Frame f;
        f.header.kind = p.key ? zqmedia::FrameKey : zqmedia::FrameDelta;
        f.header.codec = loop.spec.codec == zqmediaspec::H265 ? zqmedia::CodecH265 : zqmedia::CodecH264;
        f.header.time = kEpochUs + p.timeUs;
        f.header.width = uint16_t(loop.spec.width);
        f.header.height = uint16_t(loop.spec.height);
        f.payload = p.data;
        out.push_back(std::move(f));
    }
    return out;
}

struct result
{
    double fps = 0;
    double cpuMsPerFrame = 0;
};

// A bare decoder threaded as the player decodes a live stream when so many play at once.
inline AVCodecContext *bareDecoder(int playing)
{
    const AVCodec *c = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext *ctx = avcodec_alloc_context3(c);
    ctx->thread_count = zqplay::VideoDecoder::threadsFor(playing);
    ctx->thread_type = FF_THREAD_SLICE;
    ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    avcodec_open2(ctx, c, nullptr);
    return ctx;
}

// Decodes one frame; the pictures it gave.
inline int bareDecodeFrame(AVCodecContext *ctx, AVPacket *packet, AVFrame *frame, const zqmedia::Frame &f)
{
    av_new_packet(packet, int(f.payload.size()));
    memcpy(packet->data, f.payload.data(), f.payload.size());
    avcodec_send_packet(ctx, packet);
    av_packet_unref(packet);
    int pictures = 0;
    while (avcodec_receive_frame(ctx, frame) == 0) {
        ++pictures;
        av_frame_unref(frame);
    }
    return pictures;
}

// Decoding alone, threaded as the player decodes a live stream when so many play at once. The streams follow one
// another through one decoder: each begins with a key frame and its parameter sets.
inline result bareDecode(const std::vector<const stream *> &streams, int rounds, int playing)
{
    AVCodecContext *ctx = bareDecoder(playing);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    int frames = 0;
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    for (int r = 0; r < rounds; ++r)
        for (const stream *s : streams)
            for (const zqmedia::Frame &f : *s)
                frames += bareDecodeFrame(ctx, packet, frame, f);
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return {frames / seconds, cpu * 1000.0 / frames};
}

// Decoding alone as a wall decodes: one decoder and thread a stream, every frame at its time, all at once. What
// running side by side costs (shared caches and cores) counts here as it does for the wall.
inline result pacedBareDecode(const std::vector<const stream *> &streams, double seconds)
{
    const int count = int(streams.size());
    std::atomic<int> frames{0};
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = cpuSeconds();
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            AVCodecContext *ctx = bareDecoder(count);
            AVPacket *packet = av_packet_alloc();
            AVFrame *frame = av_frame_alloc();
            const stream &s = *streams[size_t(i)];
            const int64_t total = int64_t(seconds * kFps);
            for (int64_t n = 0; n < total; ++n) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(n * 1000000 / kFps));
                frames += bareDecodeFrame(ctx, packet, frame, s[size_t(n) % s.size()]);
            }
            av_frame_free(&frame);
            av_packet_free(&packet);
            avcodec_free_context(&ctx);
        });
    }
    for (std::thread &t : threads)
        t.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {frames / wall, (cpuSeconds() - cpu0) * 1000.0 / std::max(1, frames.load())};
}

// CPU seconds of the process's threads so far, by the scheduler's nanoseconds, grouped: the GUI thread, the
// network library's threads ("zqnet-..."), the wall's feeder, and the rest (the player's and decoders' threads).
struct threadTimes
{
    double gui = 0;
    double network = 0;
    double feeder = 0;
    double player = 0;

    static threadTimes now()
    {
        threadTimes t;
        eachThreadCpu([&](const std::string &name, bool main, double seconds) {
            if (main)
                t.gui += seconds;
            else if (name.compare(0, 6, "zqnet-") == 0)
                t.network += seconds;
            else if (name == kFeederThread)
                t.feeder += seconds;
            else
                t.player += seconds;
        });
        return t;
    }
    threadTimes operator-(const threadTimes &o) const
    {
        return {gui - o.gui, network - o.network, feeder - o.feeder, player - o.player};
    }
};

// What a wall showed while it was measured.
struct wallFigures
{
    int count = 0;
    QSize window;
    double seconds = 0;
    double cpu = 0;
    int shown = 0;
    double stallMs = 0; // the event loop's longest lateness
    threadTimes threads;

    double perWindow() const { return seconds > 0 && count > 0 ? shown / seconds / count : 0; }
    double msPerFrame() const { return cpu * 1000.0 / std::max(1, shown); }
};

// A wall of windows in a full-HD top window, each window counting the pictures shown in it. The windows are plain
// widgets unless make gives others.
class wall
{
public:
    explicit wall(int count, const std::function<QWidget *(int)> &make = {}) : m_count(count)
    {
        const int columns = int(std::ceil(std::sqrt(double(count))));
        m_top.resize(1920, 1080);
        QGridLayout *grid = new QGridLayout(&m_top);
        grid->setSpacing(1);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < count; ++i) {
            QWidget *w = make ? make(i) : new QWidget;
            grid->addWidget(w, i / columns, i % columns);
            m_windows.push_back(w);
        }
        m_top.show();
        QCoreApplication::processEvents();
    }

    QWidget *window(int i) const { return m_windows[size_t(i)]; }
    std::atomic<int> &shown() { return m_shown; }
    // The player's played-time callback with the wall as its user value.
    static void onShown(long long, void *user) { ++static_cast<wall *>(user)->m_shown; }

    QWidget *top() { return &m_top; }

    // Lets the decoders settle, then measures while the event loop runs; began and ended frame the measured span.
    wallFigures measure(double seconds, const std::function<void()> &began = {},
                        const std::function<void()> &ended = {})
    {
        QElapsedTimer warm;
        warm.start();
        QTimer tick;
        tick.start(kTickMs); // wakes the loop when no window repaints
        while (warm.elapsed() < kSettleMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wallFigures f;
        f.count = m_count;
        f.window = m_windows[0]->size();
        QElapsedTimer last;
        last.start();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            f.stallMs = std::max(f.stallMs, double(last.nsecsElapsed()) / 1e6 - kTickMs);
            last.restart();
        });
        const int shown0 = m_shown.load();
        const threadTimes threads0 = threadTimes::now();
        const double cpu0 = cpuSeconds();
        if (began)
            began();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (ended)
            ended();
        f.seconds = timer.nsecsElapsed() / 1e9;
        f.cpu = cpuSeconds() - cpu0;
        f.threads = threadTimes::now() - threads0;
        f.shown = m_shown.load() - shown0;
        return f;
    }

private:
    int m_count = 0;
    QWidget m_top;
    std::vector<QWidget *> m_windows;
    std::atomic<int> m_shown{0};
};

// A wall of player instances fed directly, window i with stream i (modulo their number), every frame at its time as
// devices would send it: all windows at the same instant, or, staggered, each window at its own phase of the frame
// period, as streams of separate cameras arrive. began and ended frame the measured span.
inline wallFigures playerWall(const std::vector<const stream *> &streams, int count, double seconds,
                              bool staggered = false, const std::function<void()> &began = {},
                              const std::function<void()> &ended = {})
{
    wall w(count);
    std::vector<void *> players;
    for (int i = 0; i < count; ++i) {
        void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
        ZQPlaySetPlayWndEx(play, w.window(i), nullptr);
        ZQPlayCallbackTable table{};
        table.user = &w;
        table.playedTime = &wall::onShown;
        ZQPlayRegisterManyCallbacks(play, &table);
        ZQPlayStartPlay(play);
        players.push_back(play);
    }
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        pthread_setname_np(pthread_self(), kFeederThread);
        const auto start = std::chrono::steady_clock::now();
        const int64_t periodUs = 1000000 / kFps;
        auto frameOf = [&](size_t s, size_t n) {
            const zqmedia::Frame &f = (*streams[s])[n % streams[s]->size()];
            zqmedia::FrameHeader h = f.header;
            h.time = kEpochUs + int64_t(n) * periodUs;
            return zqmedia::encodeFrame(h, f.payload.data(), f.payload.size());
        };
        std::vector<std::vector<uint8_t>> bytes(streams.size());
        for (size_t n = 0; !stop.load(); ++n) {
            const auto due = start + std::chrono::microseconds(int64_t(n) * periodUs);
            if (staggered) {
                for (size_t i = 0; i < players.size() && !stop.load(); ++i) {
                    std::this_thread::sleep_until(due + std::chrono::microseconds(int64_t(i) * periodUs / count));
                    const std::vector<uint8_t> b = frameOf(i % streams.size(), n);
                    ZQPlayInputNetFrame(players[i], b.data(), int(b.size()));
                }
                continue;
            }
            std::this_thread::sleep_until(due);
            // Each stream is framed once a tick, however many windows show it.
            for (size_t s = 0; s < streams.size(); ++s)
                bytes[s] = frameOf(s, n);
            for (size_t i = 0; i < players.size(); ++i) {
                const std::vector<uint8_t> &b = bytes[i % bytes.size()];
                ZQPlayInputNetFrame(players[i], b.data(), int(b.size()));
            }
        }
    });
    const wallFigures f = w.measure(seconds, began, ended);
    stop = true;
    feeder.join();
    for (void *play : players)
        ZQPlayDestroyPlayInstance(play);
    return f;
}

}  // namespace zqbench
