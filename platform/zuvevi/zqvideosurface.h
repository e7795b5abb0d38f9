#pragma once

#include "zqplay.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zqplay {

class VideoSurface;

struct OverlayPicture {
    QImage image;
    QRectF area;
    bool shown = false;
};

// What a play instance shows: its latest picture, how to lay it out, and the overlays. Shared by the
// player thread, the API callers and the surface; every member is guarded by mutex.
class FrameSink
{
public:
    std::mutex mutex;
    QImage image;          // the picture, already scaled for layout
    QSize pictureSize;     // the decoded picture's size
    QRect viewArea;        // in picture pixels; empty for all
    int proportion = 0;
    QSize widgetSize;      // the surface's size, for the player's scaling
    unsigned int colors[5] = {0xffff0000u, 0xff00ff00u, 0x8000ff00u, 0xffffff00u, 0xffffffffu};
    int lineWidths[5] = {2, 2, 0, 2, 16};
    std::vector<ZQPlayRect> rects;
    std::vector<ZQPlayLine> lines;
    std::vector<ZQPlayCircle> circles;
    std::map<int, ZQPlayRect> solids;
    std::map<int, ZQPlayText> texts;
    std::map<int, OverlayPicture> pictures;
    int nextPictureId = 1;
    ZQPlayDrawCallback drawCallback = nullptr;
    void *drawUser = nullptr;
    VideoSurface *surface = nullptr; // cleared by the surface's destructor under the mutex

    // Any thread: asks the surface to repaint once, however often it is called before the repaint.
    void requestUpdate();

    std::atomic<bool> updatePending{false};
};

// Where a picture of the given size lies in a window of the given size.
QRect layoutRect(const QSize &window, const QSize &picture, int proportion);

// The child widget that paints a play instance into the caller's window. GUI thread only.
class VideoSurface : public QWidget
{
public:
    VideoSurface(const std::shared_ptr<FrameSink> &sink, QWidget *parent);
    ~VideoSurface() override;

    static int updateEventType();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<FrameSink> m_sink;
};

// GUI thread: the widget a window handle names (a QWidget pointer or a native window id), or null.
QWidget *widgetFromHandle(void *handle);

// Any thread: shows the sink in the window (null detaches). Off the GUI thread the change is queued.
void attachSink(const std::shared_ptr<FrameSink> &sink, void *window);
void detachSink(const std::shared_ptr<FrameSink> &sink);

} // namespace zqplay
