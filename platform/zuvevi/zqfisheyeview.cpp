#include "zqfisheyeview.h"

#include "zqpictureconverter.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zqplay {

FisheyeView::FisheyeView() : m_converter(std::make_unique<PictureConverter>()) {}

FisheyeView::~FisheyeView() = default;

int FisheyeView::setMode(int installMode, int displayMode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_install = installMode;
    m_mode = displayMode;
    m_pan = 0.f;
    m_tilt = installMode == 1 ? 0.f : 1.0f;
    m_zoom = 1.f;
    m_map.clear();
    return 0;
}

int FisheyeView::control(const ZQPlayFishControlInfo &control)
{
    constexpr float kStep = 0.05f;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (control.type == 0) {
        const float step = kStep * std::max(0.1f, control.x);
        if (!control.u.start)
            return 0;
        switch (control.code) {
        case 0: m_pan -= step; break;
        case 1: m_pan += step; break;
        case 2: m_tilt -= step; break;
        case 3: m_tilt += step; break;
        case 4: m_pan -= step; m_tilt -= step; break;
        case 5: m_pan += step; m_tilt -= step; break;
        case 6: m_pan -= step; m_tilt += step; break;
        case 7: m_pan += step; m_tilt += step; break;
        case 8: m_zoom *= 1.1f; break;
        case 9: m_zoom /= 1.1f; break;
        case 10: m_pan += 0.2f; break;
        default: return -1;
        }
    } else {
        switch (control.code) {
        case 0:
            if (m_dragging) {
                m_pan += (control.x - m_dragX) * 0.01f;
                m_tilt += (control.y - m_dragY) * 0.01f;
                m_dragX = control.x;
                m_dragY = control.y;
            }
            break;
        case 1: m_zoom *= control.u.delta > 0 ? 1.1f : 1.f / 1.1f; break;
        case 2: m_dragging = true; m_dragX = control.x; m_dragY = control.y; break;
        case 3: m_dragging = false; break;
        case 4:
        case 5: m_pan = 0.f; m_tilt = m_install == 1 ? 0.f : 1.0f; m_zoom = 1.f; break;
        default: return -1;
        }
    }
    m_tilt = std::clamp(m_tilt, m_install == 1 ? -1.2f : 0.f, 1.45f);
    m_zoom = std::clamp(m_zoom, 0.5f, 8.f);
    return 0;
}

bool FisheyeView::active() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode != 0;
}

void FisheyeView::buildMap(const QSize &source, const QSize &target)
{
    const float key[4] = {m_pan, m_tilt, m_zoom, float(m_install)};
    if (!m_map.empty() && m_mapSize == target && m_sourceSize == source && std::memcmp(key, m_mapKey, sizeof key) == 0)
        return;
    m_map.assign(size_t(target.width()) * size_t(target.height()), -1);
    const double cx = source.width() / 2.0, cy = source.height() / 2.0;
    const double radius = std::min(cx, cy);
    const double halfFov = std::tan(0.5 * 1.5708 / m_zoom);
    const double fx = std::sin(m_tilt) * std::cos(m_pan), fy = std::sin(m_tilt) * std::sin(m_pan), fz = std::cos(m_tilt);
    const double rx = -std::sin(m_pan), ry = std::cos(m_pan), rz = 0;
    const double ux = fy * rz - fz * ry, uy = fz * rx - fx * rz, uz = fx * ry - fy * rx;
    const double aspect = double(target.height()) / target.width();
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const double u = (2.0 * (x + 0.5) / target.width() - 1.0) * halfFov;
            const double v = (2.0 * (y + 0.5) / target.height() - 1.0) * halfFov * aspect;
            const double dx = fx + u * rx + v * ux, dy = fy + u * ry + v * uy, dz = fz + u * rz + v * uz;
            const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
            const double theta = std::acos(std::clamp(dz / len, -1.0, 1.0));
            const double phi = std::atan2(dy, dx);
            const double r = theta / 1.5708 * radius;
            const int sx = int(cx + r * std::cos(phi));
            const int sy = int(cy + r * std::sin(phi));
            if (sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height())
                m_map[size_t(y) * size_t(target.width()) + size_t(x)] = sy * source.width() + sx;
        }
    }
    m_mapSize = target;
    m_sourceSize = source;
    std::memcpy(m_mapKey, key, sizeof key);
}

QImage FisheyeView::render(const AVFrame *frame, const QSize &target)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QImage source = m_converter->convert(frame, QRect(), QSize(frame->width, frame->height));
    if (source.isNull() || target.isEmpty())
        return QImage();
    buildMap(source.size(), target);
    QImage out(target, QImage::Format_RGB32);
    const QRgb *src = reinterpret_cast<const QRgb *>(source.constBits());
    const int srcStride = int(source.bytesPerLine() / 4);
    for (int y = 0; y < target.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const int at = m_map[size_t(y) * size_t(target.width()) + size_t(x)];
            line[x] = at < 0 ? qRgb(0, 0, 0) : src[(at / source.width()) * srcStride + at % source.width()];
        }
    }
    return out;
}

} // namespace zqplay
