#include "zqpictureconverter.h"

#include <QThread>

#include <algorithm>
#include <cstring>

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

} // namespace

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
                                   std::min(kMaxThreads, std::max(1, QThread::idealThreadCount())));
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

QImage *PictureConverter::reusable(const QSize &size)
{
    for (QImage &pooled : m_pool)
        if (pooled.size() == size && pooled.isDetached())
            return &pooled;
    for (QImage &pooled : m_pool) {
        if (pooled.isNull() || pooled.isDetached()) {
            pooled = QImage(size, QImage::Format_RGB32);
            return pooled.isNull() ? nullptr : &pooled;
        }
    }
    return nullptr;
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
    // swscale's vector paths want an even width and take about three times as long without: an odd target is made
    // one pixel wider, and that column is left out of what is handed on.
    const QSize scaled(target.width() + (target.width() & 1), target.height());
    if (!prepare(area.size(), frame->format, scaled))
        return QImage();
    QImage fresh;
    QImage *image = reusable(scaled);
    if (!image) {
        fresh = QImage(scaled, QImage::Format_RGB32);
        image = &fresh;
    }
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
