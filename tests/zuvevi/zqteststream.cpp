#include "zqteststream.h"

#include "zqmediagen.h"

#include <algorithm>
#include <stdexcept>

namespace zqtest {

namespace {

zqmediaspec specOf(int codec, int width, int height, int fps, int channel)
{
    zqmediaspec spec;
    spec.codec = codec == zqmedia::CodecH265 ? zqmediaspec::H265 : zqmediaspec::H264;
    spec.width = width;
    spec.height = height;
    spec.fps = fps;
    spec.channel = channel;
    return spec;
}

uint8_t clamp255(double v) { return uint8_t(std::clamp(int(v + 0.5), 0, 255)); }

} // namespace

std::vector<zqmedia::Frame> encodeTestStream(int codec, int width, int height, int count, int fps, int64_t start,
                                             int channel, int gop)
{
    zqmediaspec spec = specOf(codec, width, height, fps, channel);
    spec.gop = gop;
    spec.seconds = std::max(1, (count + fps - 1) / fps);
    const std::shared_ptr<const zqmedialoop> loop = zqmediagen::loop(spec);
    if (!loop || int(loop->packets.size()) < count)
        throw std::runtime_error("no encoder");
    std::vector<zqmedia::Frame> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const zqmediapacket &p = loop->packets[size_t(i)];
        zqmedia::Frame &f = out[size_t(i)];
        f.header.kind = p.key ? zqmedia::FrameKey : zqmedia::FrameDelta;
        f.header.codec = uint8_t(codec);
        f.header.time = start + p.timeUs;
        f.header.width = uint16_t(width);
        f.header.height = uint16_t(height);
        f.header.channel = uint16_t(channel);
        f.header.fps = uint8_t(fps);
        f.header.sequence = uint32_t(i);
        f.payload = p.data;
        f.header.payloadLength = uint32_t(f.payload.size());
    }
    return out;
}

QImage testPicture(int width, int height, int index, int channel, int fps)
{
    const zqmediaspec spec = specOf(zqmedia::CodecH264, width, height, fps, channel);
    const std::vector<uint8_t> yuv = zqmediagen::picture(spec, int64_t(index) * 1000000 / fps);
    const int w = width & ~1, h = height & ~1;
    const uint8_t *y = yuv.data();
    const uint8_t *u = y + w * h;
    const uint8_t *v = u + (w / 2) * (h / 2);
    QImage image(w, h, QImage::Format_RGB32);
    // Limited-range BT.601, as the encoder and the player's converter take it.
    for (int row = 0; row < h; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < w; ++col) {
            const double luma = 1.164 * (y[row * w + col] - 16);
            const double cb = u[(row / 2) * (w / 2) + col / 2] - 128;
            const double cr = v[(row / 2) * (w / 2) + col / 2] - 128;
            line[col] = qRgb(clamp255(luma + 1.596 * cr), clamp255(luma - 0.813 * cr - 0.391 * cb),
                             clamp255(luma + 2.018 * cb));
        }
    }
    return image;
}

std::vector<uint8_t> netFrame(const zqmedia::Frame &frame) { return zqmedia::encodeFrame(frame); }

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
