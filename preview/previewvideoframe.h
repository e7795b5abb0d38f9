#pragma once

#include "zqclientbaseframe.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QtGlobal>

class PreviewVideo;
class QMimeData;
class zqchanneldata;
class zqCurUserRight;
class zqvideoscreen;

// One window of the video wall: a themed frame around one live video window. It binds channels to its video,
// keeps a channel in at most one window of its wall, draws the selection border, moves windows by drag and drop
// and can lay the instant playback of the last minutes over its live picture. A frame without a wall skips every
// wall step.
class PreviewVideoFrame : public zqclientbaseframe
{
    Q_OBJECT
public:
    // The in-process drag format of a window.
    static const char *const kDragFormat;
    static constexpr int kNoRightText = 180;
    static constexpr int kNoPlaybackRightText = 252;
    static constexpr int kInstantPlaybackOpenText = 2357;
    // Instant playback lengths, chosen by index in the user settings.
    static constexpr int kInstantMinutes[] = {10, 5, 3, 1};

    // The wall is the parent; type is the wall's kind, which chooses the window's preview view type.
    explicit PreviewVideoFrame(QWidget *wall = nullptr, int type = 0);
    ~PreviewVideoFrame() override;

    PreviewVideo *video() const { return m_video; }
    zqchanneldata *channel() const;
    void setChannel(zqchanneldata *channel);
    int viewType() const { return m_viewType; }
    QWidget *wall() const { return m_wall; }
    static int viewTypeOf(int type);

    void playChannel(zqchanneldata *channel, bool show, bool async);
    void startVideo(bool async);
    // Ends the preview; closeFully forgets the channel and stops the window fully, otherwise it pauses.
    void stopVideo(bool closeFully, bool second = false);
    bool channelReleased() const { return m_channelReleased; }
    void openInstantPlayback();

    void startCapture();
    bool captureToFile(const QString &fileName);
    void startOrStopRecord();
    void setVolume(int volume);
    void setVideoScale(int mode);
    int videoScale() const { return m_videoScale; }
    void setSound(bool on);
    void setRegionFocus(bool on);
    void setBarGeometry(int offset, int height);
    int barOffset() const { return m_barOffset; }
    int barHeight() const { return m_barHeight; }
    void addRecordTag();
    void showDeviceMontage();
    void setDragArmed(bool armed) { m_dragArmed = armed; }
    bool isDragHover() const { return m_dragHover; }
    bool overlaySoundWasOn() const { return m_overlaySoundWasOn; }
    void setOverlaySoundWasOn(bool on) { m_overlaySoundWasOn = on; }

    // The drag data of this window: the live serial of its video, 8 bytes in the machine's order.
    QMimeData *dragData() const;
    // The live window a drag names, or null when the bytes name none of this process's windows or another
    // window than the drag's source.
    static PreviewVideoFrame *resolveDrag(const QMimeData *data, QObject *source);
    // Every frame that exists.
    static QList<PreviewVideoFrame *> allFrames();

    // The length of the instant playback for an index of the user setting.
    static int instantPlaybackMinutes(int index);
    // Operation log rows for opening and closing a channel (open true); none until the log writer is set.
    using PreviewLogWriter = void (*)(zqchanneldata *channel, bool open);
    static void setPreviewLogWriter(PreviewLogWriter writer);
    // A user right for a channel; a missing rights object denies except for the administrator's session.
    static bool rightGranted(bool (zqCurUserRight::*check)(const zqchanneldata *) const,
                             const zqchanneldata *channel);

    void updateStyleSheet(double scale) override;

signals:
    void videoStatusChanged();
    void ChNStalkStatusChangedreq();
    void switchVideoFrame(PreviewVideoFrame *source, PreviewVideoFrame *target);
    void previewStoped(PreviewVideoFrame *frame);
    void switchCh4kResolutionreq();
    void switchStreamtype(PreviewVideoFrame *frame, int type);

public slots:
    void restorePreviewSlot();
    void selCurChannel();
    void videoStreamType(int type);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    zqvideoscreen *videoWall() const;
    void stopRestoreTimer() const;
    // Stops a window's video and forgets its channel, with the log row and previewStoped.
    static void releaseWindow(PreviewVideoFrame *frame);
    void placeChild(QWidget *child) const;
    bool dragBlocked() const;
    void writeLog(bool open);

    bool m_dragArmed = false;
    bool m_overlaySoundWasOn = false;
    PreviewVideo *m_video = nullptr;
    QPointer<QObject> m_channel;
    QPoint m_pressPos;
    int m_barOffset = 0;
    int m_barHeight = 30;
    int m_videoScale = 0;
    int m_viewType = 0;
    QPointer<QWidget> m_wall;
    bool m_dragHover = false;
    bool m_channelReleased = false;
};

// The process-wide instant playback overlay, and whether w shows it (onlyThis) or any window does.
bool isInstantPlaybackShown(PreviewVideoFrame *w, bool onlyThis);
bool instantPlaybackSoundOn();
void toggleInstantPlaybackSound();
// The overlay itself, or null; for the wall and tests.
class simpPlayback;
simpPlayback *instantPlayback();
