#pragma once

#include "zqcallbackslot.h"
#include "zqplay.h"

#include <QImage>
#include <QRect>
#include <QRectF>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace zqplay {

class VideoSurface;

struct OverlayPicture {
    QImage image;
    QRectF area;
    bool shown = false;
};

// What the caller draws over the picture; colours and line widths by shape kind.
struct Overlays {
    unsigned int colors[5] = {0xffff0000u, 0xff00ff00u, 0x8000ff00u, 0xffffff00u, 0xffffffffu};
    int lineWidths[5] = {2, 2, 0, 2, 16};
    std::vector<ZQPlayRect> rects;
    std::vector<ZQPlayLine> lines;
    std::vector<ZQPlayCircle> circles;
    std::map<int, ZQPlayRect> solids;
    std::map<int, ZQPlayText> texts;
    std::map<int, OverlayPicture> pictures;
    int nextPictureId = 1;
};

// What a play instance shows: its latest picture, how to lay it out, and the overlays. Shared by the player's
// threads, the API callers and the surface; every member but the draw callback is guarded by mutex.
class FrameSink
{
public:
    std::mutex mutex;
    QImage image;          // the picture, already scaled for layout
    QSize pictureSize;     // the decoded picture's size
    QRect viewArea;        // in picture pixels; empty for all
    int proportion = 0;
    QSize widgetSize;      // the surface's size, for the player's scaling
    bool shown = false;    // the surface is visible: nothing is converted for a hidden one
    Overlays overlays;
    VideoSurface *surface = nullptr; // cleared by the surface's destructor under the mutex
    // Asks for the picture shown last again, laid out anew: the surface calls it, without the mutex, when it is
    // shown again or resized.
    std::function<void()> refresh;

    // Runs on the GUI thread after the picture is painted.
    CallbackSlot<CallbackTarget<ZQPlayDrawCallback>> draw;

    // Any thread: asks the surface to repaint once, however often it is called before the repaint.
    void requestUpdate();

    std::atomic<bool> updatePending{false};
};

// Where a picture of the given size lies in a window of the given size.
QRect layoutRect(const QSize &window, const QSize &picture, int proportion);

} // namespace zqplay
