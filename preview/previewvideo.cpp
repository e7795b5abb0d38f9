#include "previewvideo.h"

#include <QVBoxLayout>

namespace {

// GUI thread only, like the windows themselves.
QList<PreviewVideo *> &registry()
{
    static QList<PreviewVideo *> videos;
    return videos;
}

} // namespace

PreviewVideoFrame::PreviewVideoFrame(PreviewVideo *video)
    : zqclientbasewidget(video)
    , m_video(video)
{
}

void PreviewVideoFrame::stopVideo(bool closeFully)
{
    m_channelReleased = closeFully;
    m_video->previewEnded();
    emit previewStoped();
}

PreviewVideo::PreviewVideo(QWidget *parent)
    : zqclientbasewidget(parent)
    , m_frame(new PreviewVideoFrame(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    registry().append(this);
}

PreviewVideo::~PreviewVideo() { registry().removeOne(this); }

void PreviewVideo::previewStarted(const QDateTime &when)
{
    m_startTime = when;
    m_opening = true;
    m_playing = true;
}

void PreviewVideo::streamShown() { m_opening = false; }

void PreviewVideo::previewEnded()
{
    m_opening = false;
    m_playing = false;
}

void PreviewVideo::startOrStopRecord() { m_recording = !m_recording; }

QList<PreviewVideo *> getAllPreviewVideos() { return registry(); }
