#include "zqvideodecoder.h"

#include <QThread>

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace zqplay {

VideoDecoder::~VideoDecoder() { close(); }

bool VideoDecoder::open(int codec, bool lowDelay)
{
    close();
    const AVCodec *c = avcodec_find_decoder(codec == CodecH265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!c)
        return false;
    m_context = avcodec_alloc_context3(c);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_context || !m_packet || !m_frame) {
        close();
        return false;
    }
    // Slice and frame threads up to four; more buys little for one stream of a wall.
    m_context->thread_count = std::min(4, std::max(1, QThread::idealThreadCount()));
    m_context->thread_type = lowDelay ? FF_THREAD_SLICE : (FF_THREAD_FRAME | FF_THREAD_SLICE);
    if (lowDelay)
        m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(m_context, c, nullptr) < 0) {
        close();
        return false;
    }
    m_codec = codec;
    return true;
}

void VideoDecoder::close()
{
    avcodec_free_context(&m_context);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    m_codec = 0;
}

void VideoDecoder::receive(const std::function<void(AVFrame *)> &sink)
{
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        if (m_frame->best_effort_timestamp != AV_NOPTS_VALUE)
            m_frame->pts = m_frame->best_effort_timestamp;
        sink(m_frame);
        av_frame_unref(m_frame);
    }
}

bool VideoDecoder::decode(const uint8_t *data, size_t length, int64_t time, const std::function<void(AVFrame *)> &sink)
{
    if (!m_context || length == 0 || length > size_t(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        return false;
    if (av_new_packet(m_packet, int(length)) < 0)
        return false;
    std::memcpy(m_packet->data, data, length);
    m_packet->pts = m_packet->dts = time;
    int r = avcodec_send_packet(m_context, m_packet);
    if (r == AVERROR(EAGAIN)) {
        receive(sink);
        r = avcodec_send_packet(m_context, m_packet);
    }
    av_packet_unref(m_packet);
    receive(sink);
    return r >= 0;
}

void VideoDecoder::drain(const std::function<void(AVFrame *)> &sink)
{
    if (!m_context)
        return;
    avcodec_send_packet(m_context, nullptr);
    receive(sink);
    avcodec_flush_buffers(m_context);
}

void VideoDecoder::reset()
{
    if (m_context)
        avcodec_flush_buffers(m_context);
}

PictureConverter::~PictureConverter() { sws_freeContext(m_sws); }

QImage PictureConverter::convert(const AVFrame *frame, const QRect &crop, const QSize &target)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || target.isEmpty())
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
    const uint8_t *planes[4] = {};
    int strides[4] = {};
    for (int i = 0; i < 4 && frame->data[i]; ++i) {
        const bool chroma = (i == 1 || i == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
        const int x = chroma ? area.left() >> desc->log2_chroma_w : area.left();
        const int y = chroma ? area.top() >> desc->log2_chroma_h : area.top();
        int step = desc->comp[0].step;
        for (int c = 0; c < desc->nb_components; ++c)
            if (desc->comp[c].plane == i)
                step = desc->comp[c].step;
        planes[i] = frame->data[i] + y * frame->linesize[i] + x * step;
        strides[i] = frame->linesize[i];
    }
    // Large pictures convert on slice threads, so that conversion keeps up with a multi-threaded decoder.
    const int threads = target.width() * target.height() >= 640 * 360 ? std::min(4, std::max(1, QThread::idealThreadCount())) : 1;
    const int key[6] = {area.width(), area.height(), frame->format, target.width(), target.height(), threads};
    if (!m_sws || std::memcmp(key, m_swsKey, sizeof key) != 0) {
        sws_freeContext(m_sws);
        m_sws = sws_alloc_context();
        if (!m_sws)
            return QImage();
        av_opt_set_int(m_sws, "srcw", area.width(), 0);
        av_opt_set_int(m_sws, "srch", area.height(), 0);
        av_opt_set_int(m_sws, "src_format", frame->format, 0);
        av_opt_set_int(m_sws, "dstw", target.width(), 0);
        av_opt_set_int(m_sws, "dsth", target.height(), 0);
        av_opt_set_int(m_sws, "dst_format", AV_PIX_FMT_RGB32, 0);
        av_opt_set_int(m_sws, "sws_flags", SWS_AREA, 0);
        av_opt_set_int(m_sws, "threads", threads, 0);
        if (sws_init_context(m_sws, nullptr, nullptr) < 0) {
            sws_freeContext(m_sws);
            m_sws = nullptr;
            return QImage();
        }
        std::memcpy(m_swsKey, key, sizeof key);
    }
    QImage image;
    for (QImage &pooled : m_pool) {
        if (pooled.size() == target && pooled.isDetached()) {
            image = pooled;
            break;
        }
    }
    if (image.isNull()) {
        image = QImage(target, QImage::Format_RGB32);
        if (image.isNull())
            return QImage();
        for (QImage &pooled : m_pool) {
            if (pooled.isNull() || pooled.isDetached() || pooled.size() != target) {
                pooled = image;
                break;
            }
        }
    }
    uint8_t *dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStrides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(m_sws, planes, strides, 0, area.height(), dst, dstStrides);
    return image;
}

} // namespace zqplay
