#include "zqmediagen.h"

#include "zqmediafont.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kCacheMagic = 0x4C47515A;  // "ZQGL"
constexpr uint32_t kCacheVersion = 2;

// The eight bars of the pattern, as Y, U, V.
const uint8_t kBars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                             {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};

struct cacheState
{
    std::mutex lock;
    std::condition_variable ready;
    std::map<std::string, std::shared_ptr<const zqmedialoop>> loops;
    std::map<std::string, bool> encoding;
    bool folderSet = false;
    std::string folder;
};

cacheState &cache()
{
    static cacheState *c = new cacheState;
    return *c;
}

int keyInterval(const zqmediaspec &s) { return s.gop > 0 ? s.gop : s.fps; }

std::string keyOf(const zqmediaspec &s)
{
    char key[256];
    std::snprintf(key, sizeof key, "v%u-c%d-%dx%d-f%d-s%d-ch%d-b%d-g%d-k%d-", kCacheVersion, s.codec, s.width,
                  s.height, s.fps, s.seconds, s.channel, s.bitrateKbps, s.grain, keyInterval(s));
    std::string k = key;
    for (char c : s.label)
        k.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return k;
}

std::string defaultFolder()
{
    const char *xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/zqmediagen";
    const char *home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.cache/zqmediagen" : std::string();
}

std::string cacheFolder()
{
    cacheState &c = cache();
    std::lock_guard<std::mutex> lock(c.lock);
    return c.folderSet ? c.folder : defaultFolder();
}

void makeFolders(const std::string &path)
{
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0755);
}

bool readCached(const std::string &file, const zqmediaspec &spec, zqmedialoop &out)
{
    FILE *f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    uint32_t head[3] = {0, 0, 0};
    bool ok = std::fread(head, sizeof head, 1, f) == 1 && head[0] == kCacheMagic && head[1] == kCacheVersion;
    out.spec = spec;
    out.packets.clear();
    out.bytes = 0;
    for (uint32_t i = 0; ok && i < head[2]; ++i) {
        uint32_t size = 0;
        uint8_t key = 0;
        int64_t time = 0;
        ok = std::fread(&size, 4, 1, f) == 1 && std::fread(&key, 1, 1, f) == 1 && std::fread(&time, 8, 1, f) == 1 &&
             size < (64u << 20);
        if (!ok)
            break;
        zqmediapacket p;
        p.data.resize(size);
        p.key = key != 0;
        p.timeUs = time;
        ok = size == 0 || std::fread(p.data.data(), size, 1, f) == 1;
        out.bytes += size;
        out.packets.push_back(std::move(p));
    }
    std::fclose(f);
    return ok && !out.packets.empty();
}

void writeCached(const std::string &folder, const std::string &file, const zqmedialoop &loop)
{
    makeFolders(folder);
    // Written under another name first, so that a reader never sees half a file.
    const std::string temporary = file + ".part" + std::to_string(::getpid());
    FILE *f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return;
    const uint32_t head[3] = {kCacheMagic, kCacheVersion, uint32_t(loop.packets.size())};
    bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
    for (const zqmediapacket &p : loop.packets) {
        const uint32_t size = uint32_t(p.data.size());
        const uint8_t key = p.key ? 1 : 0;
        ok = ok && std::fwrite(&size, 4, 1, f) == 1 && std::fwrite(&key, 1, 1, f) == 1 &&
             std::fwrite(&p.timeUs, 8, 1, f) == 1 && (size == 0 || std::fwrite(p.data.data(), size, 1, f) == 1);
    }
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        std::rename(temporary.c_str(), file.c_str());
    else
        std::remove(temporary.c_str());
}

void drawPattern(uint8_t *y, int yStride, uint8_t *u, int uStride, uint8_t *v, int vStride, const zqmediaspec &spec,
                 int64_t timeUs)
{
    const int w = spec.width, h = spec.height;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            y[row * yStride + col] = kBars[col * 8 / w][0];
    for (int row = 0; row < h / 2; ++row)
        for (int col = 0; col < w / 2; ++col) {
            u[row * uStride + col] = kBars[col * 2 * 8 / w][1];
            v[row * vStride + col] = kBars[col * 2 * 8 / w][2];
        }
    // A block that crosses the picture once a second shows motion even in a still loop.
    const int block = std::max(8, h / 8) & ~1;
    const int64_t periodUs = 1000000;
    const int x = int((timeUs % periodUs) * (w - block) / periodUs) & ~1;
    const int top = (h - block) / 2 & ~1;
    for (int row = top; row < top + block && row < h; ++row)
        for (int col = x; col < x + block && col < w; ++col)
            y[row * yStride + col] = 235;
    for (int row = top / 2; row < (top + block) / 2; ++row)
        for (int col = x / 2; col < (x + block) / 2; ++col) {
            u[row * uStride + col] = 128;
            v[row * vStride + col] = 128;
        }

    if (spec.grain > 0) {
        // Noise that changes every picture, drawn from a small generator seeded by the time.
        uint32_t state = uint32_t(timeUs / 1000) * 2654435761u + uint32_t(spec.channel) + 1;
        const int span = spec.grain * 2 + 1;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                state = state * 1664525u + 1013904223u;
                const int v = y[row * yStride + col] + int((state >> 24) % uint32_t(span)) - spec.grain;
                y[row * yStride + col] = uint8_t(std::min(235, std::max(16, v)));
            }
    }

    // Dark band with the texts: channel, clock, label.
    const int scale = std::max(1, h / 60);
    const int band = (zqmediafont::kHeight + 2) * scale;
    char channel[16], clock[32];
    std::snprintf(channel, sizeof channel, "CH %02d", spec.channel + 1);
    const int64_t hundredths = timeUs / 10000;
    std::snprintf(clock, sizeof clock, "%02lld:%02lld.%02lld", (long long)(hundredths / 6000 % 60),
                  (long long)(hundredths / 100 % 60), (long long)(hundredths % 100));
    auto darken = [&](int top0, int rows) {
        for (int row = std::max(0, top0); row < std::min(h, top0 + rows); ++row)
            for (int col = 0; col < w; ++col)
                y[row * yStride + col] = 16;
        for (int row = std::max(0, top0) / 2; row < std::min(h, top0 + rows) / 2; ++row)
            for (int col = 0; col < w / 2; ++col) {
                u[row * uStride + col] = 128;
                v[row * vStride + col] = 128;
            }
    };
    darken(0, band * 2 + scale);
    zqmediafont::draw(y, yStride, w, h, scale * 2, scale, scale * 2, channel, 235);
    const int clockScale = scale * 2;
    darken(h - band * 2 - scale, band * 2 + scale);
    zqmediafont::draw(y, yStride, w, h, scale * 2, h - (zqmediafont::kHeight + 1) * clockScale, clockScale, clock, 235);
    if (!spec.label.empty())
        zqmediafont::draw(y, yStride, w, h, w - zqmediafont::textWidth(spec.label, scale) - scale * 2, scale * 2, scale,
                          spec.label, 200);
}

const AVCodec *findEncoder(int codec)
{
    const AVCodec *c = nullptr;
    if (codec == zqmediaspec::H265) {
        c = avcodec_find_encoder_by_name("libx265");
        if (!c)
            c = avcodec_find_encoder(AV_CODEC_ID_HEVC);
    } else {
        c = avcodec_find_encoder_by_name("libx264");
        if (!c)
            c = avcodec_find_encoder(AV_CODEC_ID_H264);
    }
    return c;
}

void quietLibraries()
{
    // The encoders' statistics would fill every test log.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

bool encodeLoop(const zqmediaspec &spec, zqmedialoop &out)
{
    quietLibraries();
    const AVCodec *codec = findEncoder(spec.codec);
    if (!codec || spec.width < 16 || spec.height < 16 || spec.fps < 1 || spec.seconds < 1)
        return false;
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    bool ok = ctx && frame && packet;
    if (ok) {
        ctx->width = spec.width & ~1;
        ctx->height = spec.height & ~1;
        ctx->time_base = AVRational{1, spec.fps};
        ctx->framerate = AVRational{spec.fps, 1};
        ctx->pix_fmt = AV_PIX_FMT_YUV420P;
        ctx->gop_size = keyInterval(spec);
        ctx->max_b_frames = 0;
        const int kbps = spec.bitrateKbps > 0 ? spec.bitrateKbps
                                              : std::max(64, int(int64_t(spec.width) * spec.height * spec.fps / 10000));
        ctx->bit_rate = int64_t(kbps) * 1000;
        ctx->thread_count = spec.width * spec.height >= 1280 * 720 ? 0 : 1;
        if (codec->id == AV_CODEC_ID_H264) {
            av_opt_set(ctx->priv_data, "preset", "ultrafast", 0);
            av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
            av_opt_set(ctx->priv_data, "x264-params",
                       ("repeat-headers=1:scenecut=0:keyint=" + std::to_string(keyInterval(spec))).c_str(), 0);
        } else {
            av_opt_set(ctx->priv_data, "preset", "ultrafast", 0);
            av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
            av_opt_set(ctx->priv_data, "x265-params",
                       ("log-level=error:pools=none:frame-threads=1:repeat-headers=1:scenecut=0:keyint=" +
                        std::to_string(keyInterval(spec)))
                           .c_str(),
                       0);
        }
        ok = avcodec_open2(ctx, codec, nullptr) == 0;
    }
    if (ok) {
        frame->format = ctx->pix_fmt;
        frame->width = ctx->width;
        frame->height = ctx->height;
        ok = av_frame_get_buffer(frame, 0) == 0;
    }
    const int count = spec.fps * spec.seconds;
    zqmediaspec drawn = spec;
    drawn.width = ctx ? ctx->width : spec.width;
    drawn.height = ctx ? ctx->height : spec.height;
    auto drain = [&]() {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            zqmediapacket p;
            p.data.assign(packet->data, packet->data + packet->size);
            p.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            p.timeUs = packet->pts * 1000000 / spec.fps;
            out.bytes += p.data.size();
            out.packets.push_back(std::move(p));
            av_packet_unref(packet);
        }
    };
    for (int i = 0; ok && i < count; ++i) {
        ok = av_frame_make_writable(frame) == 0;
        if (!ok)
            break;
        const int64_t t = int64_t(i) * 1000000 / spec.fps;
        drawPattern(frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1], frame->data[2],
                    frame->linesize[2], drawn, t);
        frame->pts = i;
        // Every loop starts with a key frame, so that it can be joined to itself.
        frame->pict_type = i % keyInterval(spec) == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        ok = avcodec_send_frame(ctx, frame) == 0;
        if (ok)
            drain();
    }
    if (ok) {
        avcodec_send_frame(ctx, nullptr);
        drain();
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    out.spec = spec;
    return ok && !out.packets.empty() && out.packets.front().key;
}

}  // namespace

std::shared_ptr<const zqmedialoop> zqmediagen::loop(const zqmediaspec &spec)
{
    const std::string key = keyOf(spec);
    cacheState &c = cache();
    {
        std::unique_lock<std::mutex> lock(c.lock);
        // One encoding of a loop at a time; other callers wait for its result.
        c.ready.wait(lock, [&] { return !c.encoding[key]; });
        const auto it = c.loops.find(key);
        if (it != c.loops.end())
            return it->second;
        c.encoding[key] = true;
    }
    auto loop = std::make_shared<zqmedialoop>();
    const std::string folder = cacheFolder();
    const std::string file = folder.empty() ? std::string() : folder + "/" + key + ".loop";
    bool ok = !file.empty() && readCached(file, spec, *loop);
    if (!ok) {
        loop->packets.clear();
        loop->bytes = 0;
        ok = encodeLoop(spec, *loop);
        if (ok && !file.empty())
            writeCached(folder, file, *loop);
    }
    std::shared_ptr<const zqmedialoop> result = ok ? std::shared_ptr<const zqmedialoop>(loop) : nullptr;
    {
        std::lock_guard<std::mutex> lock(c.lock);
        if (result)
            c.loops[key] = result;
        c.encoding[key] = false;
    }
    c.ready.notify_all();
    return result;
}

std::vector<uint8_t> zqmediagen::picture(const zqmediaspec &spec, int64_t timeUs)
{
    const int w = spec.width & ~1, h = spec.height & ~1;
    std::vector<uint8_t> out(size_t(w) * h * 3 / 2);
    zqmediaspec s = spec;
    s.width = w;
    s.height = h;
    drawPattern(out.data(), w, out.data() + w * h, w / 2, out.data() + w * h + (w / 2) * (h / 2), w / 2, s, timeUs);
    return out;
}

std::vector<uint8_t> zqmediagen::still(const zqmediaspec &spec, int64_t timeUs)
{
    quietLibraries();
    std::vector<uint8_t> out;
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec)
        return out;
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    if (ctx && frame && packet) {
        ctx->width = spec.width & ~1;
        ctx->height = spec.height & ~1;
        ctx->time_base = AVRational{1, 25};
        ctx->pix_fmt = AV_PIX_FMT_YUVJ420P;
        ctx->color_range = AVCOL_RANGE_JPEG;
        if (avcodec_open2(ctx, codec, nullptr) == 0) {
            frame->format = ctx->pix_fmt;
            frame->width = ctx->width;
            frame->height = ctx->height;
            if (av_frame_get_buffer(frame, 0) == 0) {
                zqmediaspec s = spec;
                s.width = ctx->width;
                s.height = ctx->height;
                drawPattern(frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1], frame->data[2],
                            frame->linesize[2], s, timeUs);
                frame->pts = 0;
                if (avcodec_send_frame(ctx, frame) == 0 && avcodec_send_frame(ctx, nullptr) == 0 &&
                    avcodec_receive_packet(ctx, packet) == 0) {
                    out.assign(packet->data, packet->data + packet->size);
                    av_packet_unref(packet);
                }
            }
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return out;
}

std::vector<uint8_t> zqmediagen::tone(int milliseconds, int frequency)
{
    const int samples = std::max(0, milliseconds) * 8;
    std::vector<uint8_t> out(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * M_PI * frequency * i / 8000.0) * 8000.0;
        int pcm = int(s);
        // G.711 mu-law.
        const int sign = pcm < 0 ? 0x80 : 0;
        if (pcm < 0)
            pcm = -pcm;
        pcm = std::min(pcm, 32635) + 0x84;
        int exponent = 7;
        for (int mask = 0x4000; !(pcm & mask) && exponent > 0; mask >>= 1)
            --exponent;
        const int mantissa = (pcm >> (exponent + 3)) & 0x0F;
        out[size_t(i)] = uint8_t(~(sign | (exponent << 4) | mantissa));
    }
    return out;
}

void zqmediagen::setCacheFolder(const std::string &folder)
{
    cacheState &c = cache();
    std::lock_guard<std::mutex> lock(c.lock);
    c.folderSet = true;
    c.folder = folder;
}
