#pragma once

#include "zqframesink.h"

#include <QWidget>

#include <memory>

namespace zqplay {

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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Tells the player how the picture may be seen now, and asks for it again when it can be.
    void exposureChanged();

    std::shared_ptr<FrameSink> m_sink;
};

// GUI thread: the widget a window handle names (a QWidget pointer or a native window id), or null.
QWidget *widgetFromHandle(void *handle);

// Any thread: shows the sink in the window (null detaches). Off the GUI thread the change is queued.
void attachSink(const std::shared_ptr<FrameSink> &sink, void *window);
void detachSink(const std::shared_ptr<FrameSink> &sink);

} // namespace zqplay
