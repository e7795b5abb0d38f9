#include "zqteststream.h"

#include <QPainter>

#include <cstring>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace zqtest {

QImage testPicture(int width, int height, int index, int channel)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    const QColor bars[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(i * width / 4, 0, width / 4 + 1, height / 2), bars[i]);
    const int square = height / 8;
    p.fillRect(QRect((index * 4) % std::max(1, width - square), height - square, square, square), QColor(128, 128, 128));
    QFont font = p.font();
    font.setPixelSize(height / 4);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, height / 2, width, height / 2 - square), Qt::AlignCenter, QStringLiteral("CH %1").arg(channel));
    return image;
}

std::vector<zqplay::Frame> encodeTestStream(int codec, int width, int height, int count, int fps, int64_t start,
                                            int channel, int gop)
{
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec *c = avcodec_find_encoder_by_name(codec == zqplay::CodecH265 ? "libx265" : "libx264");
    if (!c)
        throw std::runtime_error("no encoder");
    AVCodecContext *ctx = avcodec_alloc_context3(c);
    ctx->width = width;
    ctx->height = height;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{1, fps};
    ctx->framerate = AVRational{fps, 1};
    ctx->gop_size = gop;
    ctx->max_b_frames = 0;
    av_opt_set(ctx->priv_data, "preset", "ultrafast", 0);
    av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
    if (codec == zqplay::CodecH265)
        av_opt_set(ctx->priv_data, "x265-params",
                   ("log-level=error:keyint=" + QByteArray::number(gop) + ":min-keyint=" + QByteArray::number(gop) +
                    ":scenecut=0").constData(),
                   0);
    else
        av_opt_set(ctx->priv_data, "x264-params",
                   ("keyint=" + QByteArray::number(gop) + ":min-keyint=" + QByteArray::number(gop) + ":scenecut=0").constData(),
                   0);
    if (avcodec_open2(ctx, c, nullptr) < 0)
        throw std::runtime_error("encoder refused");
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    AVPacket *packet = av_packet_alloc();
    SwsContext *sws = sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                     nullptr, nullptr, nullptr);
    std::vector<zqplay::Frame> out;
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            zqplay::Frame f;
            f.header.kind = (packet->flags & AV_PKT_FLAG_KEY) ? zqplay::FrameVideoKey : zqplay::FrameVideoDelta;
            f.header.codec = uint8_t(codec);
            f.header.time = start + packet->pts * 1000000LL / fps;
            f.header.width = uint16_t(width);
            f.header.height = uint16_t(height);
            f.payload.assign(packet->data, packet->data + packet->size);
            f.header.payloadLength = uint32_t(f.payload.size());
            out.push_back(std::move(f));
            av_packet_unref(packet);
        }
    };
    for (int i = 0; i < count; ++i) {
        const QImage picture = testPicture(width, height, i, channel);
        av_frame_make_writable(frame);
        const uint8_t *src[1] = {picture.constBits()};
        const int stride[1] = {int(picture.bytesPerLine())};
        sws_scale(sws, src, stride, 0, height, frame->data, frame->linesize);
        frame->pts = i;
        frame->pict_type = (i % gop == 0) ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        avcodec_send_frame(ctx, frame);
        drain();
    }
    avcodec_send_frame(ctx, nullptr);
    drain();
    sws_freeContext(sws);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return out;
}

std::vector<uint8_t> netFrame(const zqplay::Frame &frame)
{
    return zqplay::encodeFrame(frame.header, frame.payload.data(), frame.payload.size());
}

double pictureDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 255.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace zqtest
