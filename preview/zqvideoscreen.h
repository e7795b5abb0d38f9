#pragma once

#include <QPointer>
#include <QWidget>

class PreviewVideoFrame;
class QTimer;
class VideoControlBarManager;
class zqchanneldata;

// The video grid of the live view, in the least form its windows read: its type (grids of type 1 open every
// channel on the main stream) and its status-icons-off mark.
class zqvideoscreen : public QWidget
{
    Q_OBJECT
public:
    explicit zqvideoscreen(QWidget *parent = nullptr, int type = 0);

    int gridType() const { return m_type; }
    bool statusIconsOff() const { return m_statusIconsOff; }
    void setStatusIconsOff(bool off) { m_statusIconsOff = off; }

    // Toggles between the one-window layout and the grid's layout.
    virtual void maxmizeOrRestoreVideo(bool skipZeroTest) { emit layoutToggled(skipZeroTest); }

    // The window restore's timer; opening a channel or switching windows stops it.
    QTimer *restoreTimer() const { return m_restoreTimer; }
    // The channel whose instant playback is open in a window of this grid, or null.
    zqchanneldata *instantPlaybackChannel() const;
    void setInstantPlaybackChannel(zqchanneldata *channel);
    PreviewVideoFrame *selectedVideo() const;
    // Set by the page while a view tour runs; windows start no drag then.
    void setTourRunning(bool running) { m_tourRunning = running; }
    bool isTourRunning() const { return m_tourRunning; }
    // The control bar of this wall's windows; frames made with the wall as parent report to it.
    VideoControlBarManager *controlBarManager() const;

public slots:
    virtual void setSelectedVideo(PreviewVideoFrame *frame);

signals:
    void changeCurStreamType(int type);
    void layoutToggled(bool skipZeroTest);
    void curVideoStatusChanged(PreviewVideoFrame *frame);
    // Relayed from the windows' live videos.
    void stopAllPreviewClicked();
    void ActivatePreview();
    void talkSound();
    void previewStart(zqchanneldata *channel);
    void ChangeRegionFocusState(bool on);

private:
    int m_type = 0;
    bool m_statusIconsOff = false;
    bool m_tourRunning = false;
    QTimer *m_restoreTimer = nullptr;
    QPointer<QObject> m_instantChannel;
    QPointer<QWidget> m_selected;
    QPointer<VideoControlBarManager> m_barManager;
};
