#pragma once

#include "fisheyecombtype.h"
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
#include <QRect>
#include <QTimer>

#include <initializer_list>

class DeviceIteminfo;
class Httparam;
class PTZControlWidget;
class PTZControlWidgetVer2;
class PreviewRgbPanel;
class PtzReqSender;
class previewPTZ;
class zqchanneldata;
class zqclientstackedwidget;
class zqclientsvgpushbtn;
class zqcloudptzwidget;
class zqconsumptzwidget;
class zqdialogbase;
class zqvideoscreenintercommenu;
class zqfisheyemodewidget;
class zqPtzProgressPoll;
struct PtzParamVer2;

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

    // ---- PTZ and fisheye dialogs (zqcontrolbarmanager_dialogs.cpp).
    static constexpr int kPtzStackWidth = 296;
    static constexpr int kDialogX = 600;
    static constexpr int kDialogY = 300;
    // Kept clear of the screen's right and bottom edges when the dialog is pulled back onto it.
    static constexpr int kScreenMargin = 3;
    static constexpr int kZoomModeText = 315;
    enum PtzPageIndex { LensPage = 0, ClassicPage, Ver2Page, ConsumerPage, CloudPage, PtzPageCount };

    // Whether the channel's device offers PTZ for it, by the road the device is reached on.
    static bool isPtzSupported(const DeviceIteminfo *device, int channelNo);
    // Makes frame the target of the dialogs; open dialogs follow it or close when it cannot use them.
    void setCurrentFrame(PreviewVideoFrame *frame);
    void setPtzPanelShown(bool show);
    void hidePtzDialog();
    void setFisheyePanelShown(bool show);
    // Only one PTZ dialog and one fisheye dialog are open in the process.
    static void hideAllPtzPanels();
    static void hideAllFisheyePanels();
    // The page choice of an opening from the device's PTZ range answer.
    void analyseRange(const QJsonObject &obj, int res);
    void storeRange3D(const QJsonObject &answer);

    zqdialogbase *ptzDialog() const { return m_pPtzDialog; }
    zqclientstackedwidget *ptzStack() const { return m_pPtzStack; }
    int ptzPage() const { return m_ptzPage; }
    bool isPtzOpening() const { return m_bPtzOpening; }
    previewPTZ *lensPanel() const { return m_pLensPanel; }
    PTZControlWidget *ptzPanel() const { return m_pPtzPanel; }
    PTZControlWidgetVer2 *ptzPanelVer2() const { return m_pPtzPanelVer2; }
    QWidget *consumerPtzPanel() const { return m_pConsumerPtzPanel; }
    QWidget *cloudPtzPanel() const { return m_pCloudPtzPanel; }
    zqdialogbase *fisheyeDialog() const { return m_pFisheyeDialog; }
    zqfisheyemodewidget *fisheyeWidget() const { return m_pFisheyeWidget; }
    int range3DX() const { return m_range3DX; }
    int range3DY() const { return m_range3DY; }
    zqPtzProgressPoll *progressPoll() const { return m_progressPoll; }

signals:
    void setVideoSelRequest(PreviewVideoFrame *frame);
    void OpenDevTalkSig(DeviceIteminfo *device);
    // Focus settings: a device's report of them, and the outcome of setting them on the adapter road.
    void ParsePTZJsonData(QJsonObject obj);
    void sendPTZJSonDataRes(bool bSuccess);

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

    void OnPtzBtnClick(bool bclicked = true);
    void OnFisheyeBtnClick(bool bclicked = true);
    void setFisheyeModeRes(FISHEYE_COMB_TYPE_E mode);
    void On3DPostionClick();
    void Set3DButtonStatus();
    void Set3DPostion(QRect rect, int width, int height, int vertex);
    void UpdateStatusByPrivacyChanged(bool bprivacy);
    // Device answers to the PTZ requests, by command number.
    void recHttpResp(int index, QJsonObject obj, int res);
    void ptzNormalResVer2(PtzParamVer2 *param);
    void ptzPresetResVer2(int row, int type, int time, int speed, const QString &name);
    void ptzUtcProtocol(int type, const QString &utc);
    void changehikPresetInfo(int token, const QString &name);
    void GetPtzZoomParamInfo();
    void setPTZconSlot(const QString &param);
    void setPTZJsonSlot(int AFMode, int PowerMode, int TDNAF);

    // ---- Talk buttons and the IP-speaker talk menu (zqcontrolbarmanager_talk.cpp).
    // Closes the window's speaker intercom or broadcast, or offers the choice above the button.
    void OnSpeakerTalkBtnClick();
    void intercomTypeSlot(bool isIntercom);

public:
    zqvideoscreenintercommenu *intercomMenu() const { return m_pIntercomMenu; }
    // Models whose PTZ button stays hidden for customer 2.
    static bool isPtzHiddenModel(const QString &model);

private:
    // Talk, speaker talk and device talk by the customer edition, the device's abilities and the talks open.
    void updateTalkButtons(PreviewVideo *video, zqchanneldata *channel, DeviceIteminfo *device);
    void hideIntercomMenu();
    bool pointerOnIntercomMenu() const;
    zqvideoscreenintercommenu *m_pIntercomMenu = nullptr;  // child of the manager

public:
    // Completion of the adapter's focus set; runs on the adapter's thread.
    static int PTZSetCallBack(const char *answer, int length, void *user);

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
    void setUpDialogs();
    void onAfSetResult(bool success);
    void onAfReport(const QJsonObject &obj);
    void enterLive(bool live);
    // Shows page with content height height; false when the user kept the fisheye dialog instead.
    bool showPtzPage(int page, int height);
    void placePtzDialog();
    void applyPtzPrivacy(bool privacy);
    void classicPageTail(zqchanneldata *channel, bool ipc);
    // The viewing modes of a window that exclude each other.
    enum class ViewMode { Zoom, Pos3D, RegionFocus, FisheyePanel, FisheyeComb, PtzDialog };
    bool isModeOn(PreviewVideoFrame *frame, ViewMode mode) const;
    void switchModeOff(PreviewVideoFrame *frame, ViewMode mode);
    // Asks for each conflicting mode that is on and switches it off; false at the first refusal.
    bool clearModes(PreviewVideoFrame *frame, std::initializer_list<ViewMode> conflicts, ViewMode entering);
    static QString modeName(ViewMode mode);
    void leave3D(PreviewVideoFrame *frame);
    void toggleRegionFocus(PreviewVideoFrame *frame, bool on);
    void followPrivacy(PreviewVideoFrame *frame);

    // The PTZ dialog with its five pages, and the fisheye dialog.
    previewPTZ *m_pLensPanel = nullptr;
    PTZControlWidget *m_pPtzPanel = nullptr;
    PTZControlWidgetVer2 *m_pPtzPanelVer2 = nullptr;
    // The consumer and cloud pages; plain pages until their own classes are wired in.
    QWidget *m_pConsumerPtzPanel = nullptr;
    QWidget *m_pCloudPtzPanel = nullptr;
    zqclientstackedwidget *m_pPtzStack = nullptr;
    zqdialogbase *m_pPtzDialog = nullptr;
    bool m_bPtzOpening = false;
    zqPtzProgressPoll *m_progressPoll = nullptr;
    int m_range3DX = 0;
    int m_range3DY = 0;
    zqfisheyemodewidget *m_pFisheyeWidget = nullptr;
    zqdialogbase *m_pFisheyeDialog = nullptr;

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

    // PTZ requests of cloud devices through the local web proxy.
public slots:
    // Answers of the proxied requests; url and dev are not used.
    void dispatchHttpResp(QString url, int res, void *dev, int index, QJsonObject obj);

private:
    // What the proxied requests carry as their record: no device credentials, since the proxy relays through
    // the cloud account and never needs them.
    struct ProxyRecord
    {
        QString user;
        QString password;
    };
    void setUpWebProxy();
    bool sendThroughProxy(DeviceIteminfo &device, const QString &path, const QJsonObject &body, int command);
    // The PTZ dialog went away: the proxy drops what it still relays and is free for other uses.
    void cancelProxiedPtz();
    Httparam *m_pHttp = nullptr;
    ProxyRecord m_proxyRecord;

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
    // An answer can come twice (the call's callback and the session's broadcast): it is handled once.
    QString m_lastCloudPtzMsgId;
};
