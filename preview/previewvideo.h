#pragma once

#include "zqclientbasewidget.h"

#include <QDateTime>
#include <QList>

class PreviewVideo;

// The picture area of a live video window; stopping it ends the window's preview.
class PreviewVideoFrame : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit PreviewVideoFrame(PreviewVideo *video);

    // Ends the preview; closeFully releases the channel as well.
    void stopVideo(bool closeFully);
    bool channelReleased() const { return m_channelReleased; }

signals:
    void previewStoped();

private:
    PreviewVideo *m_video;
    bool m_channelReleased = false;
};

// A live video window of the video wall. Every window registers itself while it exists.
class PreviewVideo : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit PreviewVideo(QWidget *parent = nullptr);
    ~PreviewVideo() override;

    PreviewVideoFrame *frame() const { return m_frame; }
    // True from the start of a preview until its stream shows.
    bool isStreamOpening() const { return m_opening; }
    bool isPlaying() const { return m_playing; }
    QDateTime previewStartTime() const { return m_startTime; }
    bool isRecording() const { return m_recording; }

    // The preview started at the given moment; opening until the first picture shows.
    void previewStarted(const QDateTime &when);
    void streamShown();
    void previewEnded();
    // Toggles manual recording on the PC.
    void startOrStopRecord();

private:
    PreviewVideoFrame *m_frame;
    bool m_opening = false;
    bool m_playing = false;
    bool m_recording = false;
    QDateTime m_startTime;
};

// Every live video window that exists, in the order they were made.
QList<PreviewVideo *> getAllPreviewVideos();
