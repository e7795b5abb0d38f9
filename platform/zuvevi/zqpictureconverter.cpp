#include "zqpictureconverter.h"

#include <QThread>

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace zqplay {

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
