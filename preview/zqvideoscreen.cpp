#include "zqvideoscreen.h"

#include "previewvideoframe.h"
#include "zqchanneldata.h"
#include "zqcontrolbarmanager.h"

#include <QStyle>
#include <QTimer>

zqvideoscreen::zqvideoscreen(QWidget *parent, int type)
    : QWidget(parent)
    , m_type(type)
    , m_restoreTimer(new QTimer(this))
{
    m_barManager = new VideoControlBarManager(this);
    m_barManager->setVideoScreen(this);
    m_barManager->setWallKind(type);
    connect(m_barManager, &VideoControlBarManager::setVideoSelRequest, this, &zqvideoscreen::setSelectedVideo);
}

VideoControlBarManager *zqvideoscreen::controlBarManager() const { return m_barManager; }

zqchanneldata *zqvideoscreen::instantPlaybackChannel() const
{
    return qobject_cast<zqchanneldata *>(m_instantChannel.data());
}

void zqvideoscreen::setInstantPlaybackChannel(zqchanneldata *channel) { m_instantChannel = channel; }

PreviewVideoFrame *zqvideoscreen::selectedVideo() const { return qobject_cast<PreviewVideoFrame *>(m_selected.data()); }

void zqvideoscreen::setSelectedVideo(PreviewVideoFrame *frame)
{
    PreviewVideoFrame *previous = selectedVideo();
    if (previous != frame) {
        if (previous) {
            previous->setProperty("selected", false);
            previous->style()->unpolish(previous);
            previous->style()->polish(previous);
        }
        m_selected = frame;
        if (frame) {
            frame->setProperty("selected", true);
            frame->style()->unpolish(frame);
            frame->style()->polish(frame);
        }
    }
    emit curVideoStatusChanged(frame);
}
