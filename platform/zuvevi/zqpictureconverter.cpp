#include "zqpictureconverter.h"

#include "zqvideodecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace zqplay {

namespace {

constexpr int kThreadedPixels = 640 * 360;
constexpr int kMaxThreads = 4;

void keepBuffer(void *, uint8_t *) {}

void releaseHeld(void *held) { delete static_cast<QImage *>(held); }

// ITU-R BT.601, as swscale converts by default, so that the window's picture and a snapshot agree; 2.13 fixed point.
struct YuvMatrix {
    int16_t lumaOffset, y, rv, gu, gv, bu;
};

YuvMatrix matrixFor(bool fullRange)
{
    const double cy = fullRange ? 1.0 : 255.0 / 219.0;
    const double cc = fullRange ? 1.0 : 255.0 / 224.0;
    const auto q = [](double v) { return int16_t(std::lround(v * 8192.0)); };
    return {int16_t(fullRange ? 0 : 16), q(cy), q(1.402 * cc), q(-0.344136 * cc), q(-0.714136 * cc), q(1.772 * cc)};
}

inline uint8_t saturate(int v) { return uint8_t(std::clamp((v + 4096) >> 13, 0, 255)); }

// Luma, U and V rows (chroma less 128, luma less its offset) to 32-bit RGB.
void rowToRgb(const int16_t *luma, const int16_t *u, const int16_t *v, int count, const YuvMatrix &m, uint32_t *out)
{
    int x = 0;
#ifdef __SSE2__
    // Pairs of 16-bit factors for madd: the luma factor low, the chroma one high.
    const auto pair = [](int16_t low, int16_t high) {
        return _mm_set1_epi32(int(uint32_t(uint16_t(high)) << 16 | uint16_t(low)));
    };
    const __m128i yr = pair(m.y, m.rv);
    const __m128i yg = pair(m.y, m.gu);
    const __m128i vg = pair(m.gv, 0);
    const __m128i yb = pair(m.y, m.bu);
    const __m128i round = _mm_set1_epi32(4096);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi8(char(0xff));
    const auto channel = [&](__m128i lo, __m128i hi) {
        return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(lo, round), 13), _mm_srai_epi32(_mm_add_epi32(hi, round), 13));
    };
    for (; x + 8 <= count; x += 8) {
        const __m128i Y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(luma + x));
        const __m128i U = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + x));
        const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i *>(v + x));
        const __m128i yvLo = _mm_unpacklo_epi16(Y, V), yvHi = _mm_unpackhi_epi16(Y, V);
        const __m128i yuLo = _mm_unpacklo_epi16(Y, U), yuHi = _mm_unpackhi_epi16(Y, U);
        const __m128i v0Lo = _mm_unpacklo_epi16(V, zero), v0Hi = _mm_unpackhi_epi16(V, zero);
        const __m128i r = channel(_mm_madd_epi16(yvLo, yr), _mm_madd_epi16(yvHi, yr));
        const __m128i g = channel(_mm_add_epi32(_mm_madd_epi16(yuLo, yg), _mm_madd_epi16(v0Lo, vg)),
                                  _mm_add_epi32(_mm_madd_epi16(yuHi, yg), _mm_madd_epi16(v0Hi, vg)));
        const __m128i b = channel(_mm_madd_epi16(yuLo, yb), _mm_madd_epi16(yuHi, yb));
        const __m128i bg = _mm_unpacklo_epi8(_mm_packus_epi16(b, b), _mm_packus_epi16(g, g));
        const __m128i ra = _mm_unpacklo_epi8(_mm_packus_epi16(r, r), alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_unpacklo_epi16(bg, ra));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x + 4), _mm_unpackhi_epi16(bg, ra));
    }
#endif
    for (; x < count; ++x) {
        const int y = luma[x] * m.y;
        out[x] = 0xff000000u | uint32_t(saturate(y + v[x] * m.rv)) << 16 |
                 uint32_t(saturate(y + u[x] * m.gu + v[x] * m.gv)) << 8 | saturate(y + u[x] * m.bu);
    }
}

} // namespace

bool PictureConverter::shrinksDirect(const AVFrame *frame, const QRect &area, const QSize &target)
{
    return (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) &&
           area.width() >= 2 * target.width() && area.height() >= 2 * target.height();
}

void PictureConverter::convertDirect(const AVFrame *frame, const QRect &area, QImage *image)
{
    const bool fullRange = frame->format == AV_PIX_FMT_YUVJ420P || frame->color_range == AVCOL_RANGE_JPEG;
    const YuvMatrix m = matrixFor(fullRange);
    const int w = image->width();
    const int h = image->height();
    // The even column and row of the block nearest each target pixel's centre, inside the area; the area starts
    // on an even column and row, so the block's chroma sample lies at half its position.
    const auto blockStart = [](int i, int source, int target) {
        return std::min(int((int64_t(2 * i + 1) * source / (2 * target)) & ~1), source - 2);
    };
    m_columns.resize(size_t(w));
    for (int x = 0; x < w; ++x)
        m_columns[size_t(x)] = area.left() + blockStart(x, area.width(), w);
    m_row.resize(size_t(w) * 3 + 8);
    int16_t *luma = m_row.data(), *u = luma + w, *v = u + w;
    const int *columns = m_columns.data();
    const ptrdiff_t ly = frame->linesize[0], lu = frame->linesize[1], lv = frame->linesize[2];
    const int offset = m.lumaOffset;
    // The rows a target row reads lie apart, where the processor's own prefetching has to start anew at each: the
    // next row's are asked for while this one is converted.
    const int firstByte = area.left(), lastByte = columns[w - 1] + 1;
    const auto prefetchRow = [&](const uint8_t *line, int from, int to) {
        for (int i = from & ~63; i <= to; i += 64)
            __builtin_prefetch(line + i);
    };
    const auto prefetch = [&](int y) {
        const int row = area.top() + blockStart(y, area.height(), h);
        prefetchRow(frame->data[0] + row * ly, firstByte, lastByte);
        prefetchRow(frame->data[0] + (row + 1) * ly, firstByte, lastByte);
        prefetchRow(frame->data[1] + (row >> 1) * lu, firstByte >> 1, lastByte >> 1);
        prefetchRow(frame->data[2] + (row >> 1) * lv, firstByte >> 1, lastByte >> 1);
    };
    prefetch(0);
    for (int y = 0; y < h; ++y) {
        if (y + 1 < h)
            prefetch(y + 1);
        const int row = area.top() + blockStart(y, area.height(), h);
        const uint8_t *y0 = frame->data[0] + row * ly;
        const uint8_t *y1 = y0 + ly;
        const uint8_t *us = frame->data[1] + (row >> 1) * lu;
        const uint8_t *vs = frame->data[2] + (row >> 1) * lv;
        for (int x = 0; x < w; ++x) {
            const int sx = columns[x];
            luma[x] = int16_t(((y0[sx] + y0[sx + 1] + y1[sx] + y1[sx + 1] + 2) >> 2) - offset);
            u[x] = int16_t(us[sx >> 1] - 128);
            v[x] = int16_t(vs[sx >> 1] - 128);
        }
        rowToRgb(luma, u, v, w, m, reinterpret_cast<uint32_t *>(image->scanLine(y)));
    }
}

PictureConverter::PictureConverter() : m_source(av_frame_alloc()), m_target(av_frame_alloc()) {}

PictureConverter::~PictureConverter()
{
    sws_freeContext(m_sws);
    av_frame_free(&m_source);
    av_frame_free(&m_target);
}

bool PictureConverter::prepare(const QSize &source, int format, const QSize &target)
{
    const int key[5] = {source.width(), source.height(), format, target.width(), target.height()};
    if (m_sws && std::memcmp(key, m_swsKey, sizeof key) == 0)
        return true;
    sws_freeContext(m_sws);
    m_sws = sws_alloc_context();
    if (!m_sws)
        return false;
    // Area averaging costs no more than bilinear down to half the size, and is the sharper; beyond that it costs two
    // or three times as much, which a wall of small windows cannot afford. Below a third, bilinear's two taps cover
    // too little of the picture to smooth it any better than picking a pixel, which costs less.
    const bool shrinks = target.width() < source.width() || target.height() < source.height();
    const bool toHalf = target.width() * 2 >= source.width() && target.height() * 2 >= source.height();
    const bool belowThird = target.width() * 3 < source.width() && target.height() * 3 < source.height();
    const int flags = shrinks && toHalf ? SWS_AREA : belowThird ? SWS_POINT : SWS_FAST_BILINEAR;
    // A thread for every so many pixels: each one more costs time to hand the slices out and back.
    const int threads = std::clamp(target.width() * target.height() / kThreadedPixels, 1,
                                   std::min(kMaxThreads, usableProcessors()));
    av_opt_set_int(m_sws, "srcw", source.width(), 0);
    av_opt_set_int(m_sws, "srch", source.height(), 0);
    av_opt_set_int(m_sws, "src_format", format, 0);
    av_opt_set_int(m_sws, "dstw", target.width(), 0);
    av_opt_set_int(m_sws, "dsth", target.height(), 0);
    av_opt_set_int(m_sws, "dst_format", AV_PIX_FMT_RGB32, 0);
    av_opt_set_int(m_sws, "sws_flags", flags, 0);
    av_opt_set_int(m_sws, "threads", threads, 0);
    if (sws_init_context(m_sws, nullptr, nullptr) < 0) {
        sws_freeContext(m_sws);
        m_sws = nullptr;
        return false;
    }
    std::memcpy(m_swsKey, key, sizeof key);
    return true;
}

bool PictureConverter::threaded(const QSize &target) { return target.width() * target.height() >= kThreadedPixels; }

QImage *PictureConverter::writable(const QSize &size, QImage *fresh)
{
    std::unique_lock<std::mutex> released;
    if (m_releaseLock)
        released = std::unique_lock<std::mutex>(*m_releaseLock);
    for (QImage &pooled : m_pool)
        if (pooled.size() == size && pooled.isDetached())
            return &pooled;
    for (QImage &pooled : m_pool) {
        if (pooled.isNull() || pooled.isDetached()) {
            pooled = QImage(size, QImage::Format_RGB32);
            return &pooled;
        }
    }
    *fresh = QImage(size, QImage::Format_RGB32);
    return fresh;
}

QImage PictureConverter::convert(const AVFrame *frame, const QRect &crop, const QSize &target)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || target.isEmpty() || !m_source || !m_target)
        return QImage();
    QRect area = crop.isEmpty() ? QRect(0, 0, frame->width, frame->height)
                                : crop.intersected(QRect(0, 0, frame->width, frame->height));
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    if (!desc || area.isEmpty())
        return QImage();
    // Chroma planes start on whole chroma samples.
    const int alignX = 1 << desc->log2_chroma_w;
    const int alignY = 1 << desc->log2_chroma_h;
    area.setLeft(area.left() / alignX * alignX);
    area.setTop(area.top() / alignY * alignY);
    QImage fresh;
    if (shrinksDirect(frame, area, target)) {
        QImage *image = writable(target, &fresh);
        if (image->isNull())
            return QImage();
        convertDirect(frame, area, image);
        return *image;
    }
    // swscale's vector paths want an even width and take about three times as long without: an odd target is made
    // one pixel wider, and that column is left out of what is handed on.
    const QSize scaled(target.width() + (target.width() & 1), target.height());
    if (!prepare(area.size(), frame->format, scaled))
        return QImage();
    QImage *image = writable(scaled, &fresh);
    if (image->isNull() || av_frame_ref(m_source, frame) < 0)
        return QImage();
    for (int i = 0; i < AV_NUM_DATA_POINTERS && m_source->data[i]; ++i) {
        const bool chroma = (i == 1 || i == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
        const int x = chroma ? area.left() >> desc->log2_chroma_w : area.left();
        const int y = chroma ? area.top() >> desc->log2_chroma_h : area.top();
        int step = desc->comp[0].step;
        for (int c = 0; c < desc->nb_components; ++c)
            if (desc->comp[c].plane == i)
                step = desc->comp[c].step;
        m_source->data[i] += y * m_source->linesize[i] + x * step;
    }
    m_source->width = area.width();
    m_source->height = area.height();
    uchar *bits = image->bits(); // held by the pool alone: no copy
    m_target->format = AV_PIX_FMT_RGB32;
    m_target->width = scaled.width();
    m_target->height = scaled.height();
    m_target->data[0] = bits;
    m_target->linesize[0] = int(image->bytesPerLine());
    m_target->buf[0] = av_buffer_create(bits, int(image->sizeInBytes()), &keepBuffer, nullptr, 0);
    const int result = m_target->buf[0] ? sws_scale_frame(m_sws, m_target, m_source) : -1;
    av_frame_unref(m_target);
    av_frame_unref(m_source);
    if (result < 0)
        return QImage();
    if (scaled == target)
        return *image;
    return QImage(bits, target.width(), target.height(), image->bytesPerLine(), QImage::Format_RGB32, &releaseHeld,
                  new QImage(*image));
}

} // namespace zqplay
