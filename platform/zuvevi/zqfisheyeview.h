#pragma once

#include "zqplay.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <mutex>
#include <vector>

struct AVFrame;

namespace zqplay {

class PictureConverter;

// The dewarped view of a fisheye picture: a virtual camera looking out of an equidistant 180-degree lens, steered
// by the caller. Any thread.
class FisheyeView
{
public:
    FisheyeView();
    ~FisheyeView();
    FisheyeView(const FisheyeView &) = delete;
    FisheyeView &operator=(const FisheyeView &) = delete;

    int setMode(int installMode, int displayMode);
    int control(const ZQPlayFishControlInfo &control);
    // A dewarped view is shown instead of the picture.
    bool active() const;
    QImage render(const AVFrame *frame, const QSize &target);

private:
    void buildMap(const QSize &source, const QSize &target);

    mutable std::mutex m_mutex;
    int m_install = 0;
    int m_mode = 0;
    float m_pan = 0.f, m_tilt = 1.0f, m_zoom = 1.f;
    bool m_dragging = false;
    float m_dragX = 0.f, m_dragY = 0.f;
    // Source pixel of every view pixel, -1 outside the lens; made again when the view or the picture changes.
    std::vector<int> m_map;
    QSize m_mapSize;
    QSize m_sourceSize;
    float m_mapKey[4] = {};
    std::unique_ptr<PictureConverter> m_converter;
};

} // namespace zqplay
