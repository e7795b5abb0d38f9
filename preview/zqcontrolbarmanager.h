#pragma once

#include "newkeepwatchflags.h"
#include "previewvideoframe.h"
#include "ptzdirection.h"
#include "widget_video_controlbar.h"
#include "zqclientbaseframe.h"
#include "zqclientbasewidget.h"
#include "zqvideoscreen.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

class DeviceIteminfo;
class PreviewRgbPanel;
class PtzReqSender;
class zqchanneldata;
class zqclientsvgpushbtn;
class zqcloudptzwidget;
class zqconsumptzwidget;

class zqclientbaselabel;

// The channel-name strip shown at the top of a window of the attendance wall instead of the bar.
class TitleNameLabel : public zqclientbaseframe
{
    Q_OBJECT
public:
    static constexpr int kBaseHeight = 30;
    explicit TitleNameLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zqclientbaselabel *m_label = nullptr;
};

// Lays the wall's one control bar over the window frame under the pointer, decides which of its buttons the
// frame's channel, device and user rights allow, and turns button clicks into the frame's operations. Never
// shown itself; the wall installs it as event filter on each of its frames.
class VideoControlBarManager : public zqclientbasewidget
{
    Q_OBJECT
public:
    // The AI-scene attendance wall shows the channel name instead of the bar.
    static constexpr int kAttendanceWall = 4;
    static constexpr int kHideIntervalMs = 400;
    static constexpr int kDragHideIntervalMs = 300;
    static constexpr int kRgbPanelWidth = 230;
    static constexpr int kRgbPanelHeight = 170;
    static constexpr int kSnapText = 1334;
    static constexpr int kRecordText = 204;
    static constexpr int kZoomText = 315;
    static constexpr int kTalkText = 277;
    static constexpr int kDevTalkText = 2571;
    static constexpr int kFisheyeText = 88;
    static constexpr int kPlaybackText = 2173;
    static constexpr int kTagText = 1676;
    static constexpr int kPtzText = 663;
    static constexpr int kRegionFocusText = 3424;
    static constexpr int kMontageText = 3443;

    enum Button {
        Snap = 0, Record, Zoom, Talk, SpeakerTalk, DevTalk, Rgb, Fisheye, Playback, Tag, Ptz, Pos3D, RegionFocus,
        Montage, ButtonCount
    };

    explicit VideoControlBarManager(QWidget *wall);
    ~VideoControlBarManager() override;

    void setVideoScreen(zqvideoscreen *wall) { m_pVideoScreen = wall; }
    void setWallKind(int kind) { m_wallKind = kind; }
    int wallKind() const { return m_wallKind; }
    // The auto-hide interval; tests shorten it.
    void setHideInterval(int ms) { m_hideTimer.setInterval(ms); }

    void startDragHide();
    void hideControlBar();
    bool isControlBarVisible() const;

    Widget_Video_Controlbar *controlBar() const { return m_pControlBar; }
    PreviewRgbPanel *rgbPanel() const { return m_pRgbPanel; }
    zqclientsvgpushbtn *button(Button which) const { return m_buttons[which]; }
    PreviewVideoFrame *barFrame() const { return m_pBarFrame; }
    TitleNameLabel *titleLabel() const { return m_pTitleLabel; }
    PreviewVideoFrame *selectedFrame() const { return m_pSelFrame; }
    void setCurrentFrame(PreviewVideoFrame *frame) { m_pSelFrame = frame; }
    // A frame is going away: the bar leaves it first.
    void releaseFrame(PreviewVideoFrame *frame);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // ---- PTZ (zqcontrolbarmanager_ptz.cpp): the PTZ pages' requests for the selected window's channel.
    // Each returns whether a request left; none leaves without the PTZ right for the channel.
    PtzReqSender *ptzSender() const { return m_ptzSender; }
    void setPtzPage(int page) { m_ptzPage = page; }
    // The channel the PTZ requests act on: the selected frame's, else the bar frame's.
    zqchanneldata *ptzChannel() const;
    bool ptzNormalRes(int type, bool start, int speed, const QString &cmd);
    bool ptzPresetRes(int row, int type, int time, int speed, int token, const QString &name);
    bool ptzCruiseRes(int intervals, bool start, int speed);

signals:
    void setVideoSelRequest(PreviewVideoFrame *frame);
    void OpenDevTalkSig(DeviceIteminfo *device);

public slots:
    void OnCaptureBtnClick();
    void OnRecordBtnClick();
    void OnZoomBtnClick();
    void OnTalkBtnClick();
    void OnStopBtnClick();
    void OnRGBBtnClick();
    void doRgbRefresh();
    void doRgbResetDefault();
    void OnPlaybackBtnClick();
    void SetDsMotage();
    void SetRegionFocusClick();
    void updateControlBar();
    void updateButtonStatus();
    void doControlBarWasHiden();

private:
    void buildBar();
    bool placeBar(PreviewVideoFrame *frame);
    void takeFrame(PreviewVideoFrame *frame);
    void showBarOn(PreviewVideoFrame *frame);
    // Hides the bar and its popup; the frame under it learns that the bar is gone.
    void hideBar();
    void tellFrame(bool shown);
    void autoHide();
    void onDevTalkClick();
    void onTagClick();
    void fillRgbPanel(PreviewVideoFrame *frame);
    // The bar frame, when it has a live window and a channel; else null.
    PreviewVideoFrame *actingFrame() const;
    void setUpPtz();

    QPointer<PreviewVideoFrame> m_pBarFrame;
    QPointer<PreviewVideoFrame> m_pSelFrame;
    QPointer<Widget_Video_Controlbar> m_pControlBar;
    PreviewRgbPanel *m_pRgbPanel = nullptr;
    QPointer<zqvideoscreen> m_pVideoScreen;
    QPointer<TitleNameLabel> m_pTitleLabel;
    bool m_bMousePressed = false;
    bool m_bMouseDragged = false;
    bool m_bEnterLeaveBusy = false;
    QTimer m_hideTimer;
    QTimer m_dragHideTimer;
    zqclientsvgpushbtn *m_buttons[ButtonCount] = {};
    int m_wallKind = 0;
    PtzReqSender *m_ptzSender = nullptr;
    int m_ptzPage = 0;

    // ---- Cloud and consumer PTZ (zqcontrolbarmanager_cloudptz.cpp): requests of PTZ pages 3 and 4 relayed
    // through the cloud session, and the answers that fill and open the cloud page.
public:
    // Connects the pages' signals and the cloud session's answers (all unique); called once with the built pages.
    void attachCloudPtzPages(zqconsumptzwidget *consumer, zqcloudptzwidget *cloud);
    // kind 0 asks for the capabilities, 1 for the settings; false when nothing was sent.
    bool queryCloudPtz(DeviceIteminfo *device, zqchanneldata *channel, int kind);
    // The relay's answer callback: reaches RecvPtzCloudInfo of a manager that still exists.
    static void onCloudPtzReply(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                                const QString &code, const QJsonObject &request, const QString &did);

signals:
    // The cloud page took the capabilities of the selected channel: the PTZ dialog shows the page with this
    // content height.
    void cloudPtzPageRequest(int page, int height);

public slots:
    // Each returns whether a request left.
    bool ptzCloudFocusRes(int type, bool flag);
    bool ptzCloudPresetRes(int Row, int Type, int speed, QString name);
    bool ptzConsumeNormalRes(NewDirectionFlags Type, bool flag, int speed);
    bool ptzConsumeNormalRes(NewDirectionFlags Type, bool flag);
    bool ptzConsumeKeepWatch(NewKeepWatchFlags type, int pos);
    void RecvPtzCloudInfo(QJsonObject headobj, QJsonDocument bodydoc, QString code, QJsonObject requestObj,
                          QString did);

private:
    QPointer<zqcloudptzwidget> m_cloudPtzPage;
    // The cloud session delivers an answer twice (callback and broadcast): it is handled once.
    QString m_lastCloudPtzMsgId;
};
