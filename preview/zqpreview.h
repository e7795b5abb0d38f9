#pragma once

#include "zqclientbaseframe.h"
#include "zqflexiblewidget.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QVector>

#include <functional>
#include <memory>

class DeviceIteminfo;
class PanoramaPopupWidget;
class PreviewDevList;
class PreviewVideo;
class PreviewVideoFrame;
class QButtonGroup;
struct LiveViewStatus;
struct DelayedOpenEntry;
class QHBoxLayout;
class QListWidgetItem;
class QSpacerItem;
class QTimer;
class QVBoxLayout;
class previewtreelist;
class zqDeviceControls;
class zqDoorControl;
class zqVideoScreenLayoutMenu;
class zqchanneldata;
class zqclientbasecombobox;
class zqclientbaselabel;
class zqclientbasespinbox;
class zqclientbasetoolbox;
class zqclientbasewidget;
class zqclientscrollarea;
class zqclientstackedwidget;
class zqclientsvgpushbtn;
class zqclienttoolbutton;
class zqcruiseplans;
class zqcustomtreewidget;
class zqdevthread;
class zqdocksidebar;
class zqgroupdata;
class zqflexiblewidget;
class zqlightwidget;
class zqpopupdialog;
class zqswitchscale;
class zqtreeitem;
class zqvideoscreen;
class zqview;
class zqvolumewidget;
struct tnconRef;
struct sdkwrapper_async_param_request;
namespace deviceOutputs {
struct relayTarget;
}

// The form of zqpreview, in tree order.
struct Ui_zqpreview
{
    QHBoxLayout *horizontalLayout_9 = nullptr;
    zqclientbasetoolbox *m_pLeftWidget = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    zqclientbaseframe *frame = nullptr;
    QHBoxLayout *horizontalLayout_10 = nullptr;
    zqclienttoolbutton *m_pBtnMainStream = nullptr;
    zqclienttoolbutton *m_pBtnSubStream = nullptr;
    zqclienttoolbutton *m_pBtnMobileStream = nullptr;
    QSpacerItem *horizontalSpacer_2 = nullptr;
    zqclientstackedwidget *m_pStackRight = nullptr;
    zqclientbasewidget *m_pStackPage = nullptr;
    QHBoxLayout *m_pStackPageLayout = nullptr;
    QVBoxLayout *verticalLayout_8 = nullptr;
    zqclientscrollarea *scrollArea = nullptr;
    zqclientbasewidget *m_pControlBar = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr;
    zqclientsvgpushbtn *m_pBtnVolume = nullptr;
    zqclientsvgpushbtn *m_pBtnSdHd = nullptr;
    zqclientsvgpushbtn *m_pBtnOpenAll = nullptr;
    // The device-control strip; made by the strip's own code and inserted at kFlexibleWidgetPosition.
    zqflexiblewidget *m_FlexibleWidget = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    zqclientsvgpushbtn *m_pBtnDevTalk = nullptr;
    zqclientsvgpushbtn *m_pBtnStopAll = nullptr;
    zqclientsvgpushbtn *m_peasyMode = nullptr;
    zqclientsvgpushbtn *m_pBtnSaveView = nullptr;
    zqclientsvgpushbtn *m_pBtnLayout = nullptr;
    zqclientsvgpushbtn *m_pBtnFullScreen = nullptr;
    zqclientsvgpushbtn *m_pShowAiAlarmPage = nullptr;
    zqclientsvgpushbtn *m_pBtnManual = nullptr;
    zqclientsvgpushbtn *m_pBtnDevInfo = nullptr;
    zqclientsvgpushbtn *m_pBtnSwitchScale = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    zqclientbasecombobox *m_pComSwitch = nullptr;
    zqclientsvgpushbtn *m_pBtnAutoSwitchScreen = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    zqclientsvgpushbtn *m_pBtnFirst = nullptr;
    zqclientsvgpushbtn *m_pBtnPrve = nullptr;
    zqclientbasespinbox *m_pSpinBoxPage = nullptr;
    zqclientbaselabel *m_pLabPage = nullptr;
    zqclientsvgpushbtn *m_pBtnNext = nullptr;
    zqclientsvgpushbtn *m_pBtnLast = nullptr;
    QHBoxLayout *horizontalLayout_13 = nullptr;
    zqclientbaselabel *m_pLablink = nullptr;

    // Position of the device-control strip in horizontalLayout_7.
    static constexpr int kFlexibleWidgetPosition = 3;

    void setupUi(QWidget *page);
    void retranslateUi(QWidget *page);
};

// The live view page ("Mainview"): the device, group and view trees at the left, the video wall and its tool bar
// at the right. GUI thread only; work that must wait for the device worker goes there as items that carry the
// page's alive token and do nothing once the page is gone.
class zqpreview : public zqclientbaseframe
{
    Q_OBJECT
public:
    // Tree filter types and tree kind of the left panel.
    static constexpr int kDevTreeFilter = 14;
    static constexpr int kGroupTreeFilter = 12;
    static constexpr int kTreeKind = 0;
    // Titles of the left panel's pages.
    static constexpr int kDevTreeTitle = 2560;
    static constexpr int kGroupTreeTitle = 2561;
    static constexpr int kViewTreeTitle = 2562;
    static constexpr int kStopAllMessage = 1341;
    static constexpr int kPanoramaConfirmText = 3419;
    static constexpr int kPanoramaConfirmTitle = 3420;
    // The strip's panorama button.
    static constexpr int kPanoramaButton = 7;
    static constexpr int kStripLightButton = 0;
    static constexpr int kStripAudioAlarmButton = 2;
    static constexpr int kPageSpinMaximum = 666666666;
    static constexpr int kFirstOpenRetryMs = 1000;
    // Beyond this many occupied windows only the current page streams again after a page switch.
    static constexpr int kResumeAllLimit = 64;
    // Level popup types.
    static constexpr int kVolumePopup = 0;
    static constexpr int kLightPopup = 1;
    static constexpr int kAudioAlarmPopup = 2;
    // Live AI group configuration requests made when the page is shown again.
    static constexpr int kFaceGroupModule = 123;
    static constexpr int kPlateGroupModule = 222;

    explicit zqpreview(QWidget *parent = nullptr);
    ~zqpreview() override;

    Ui_zqpreview *form() const { return ui; }
    zqvideoscreen *videoScreen() const { return m_pVideoScreen; }
    zqcustomtreewidget *devTree() const { return m_pDevTree; }
    zqcustomtreewidget *customGroupTree() const { return m_pCustomGroupTree; }
    previewtreelist *viewTree() const { return m_pViewTree; }
    PreviewDevList *devList() const { return m_pDevList; }
    zqdocksidebar *sideBar() const { return m_pSideBar; }
    zqVideoScreenLayoutMenu *layoutMenu() const { return m_pLayoutMenu; }
    zqswitchscale *switchScalePopup() const { return m_pSwitchScale; }
    PanoramaPopupWidget *panoramaPopup() const { return m_pPanoramaPopup; }
    zqvolumewidget *volumeWidget() const { return m_pVolumeWidget; }
    zqvolumewidget *lightValueWidget() const { return m_pLightValueWidget; }
    zqvolumewidget *audioAlarmWidget() const { return m_pAudioAlarmWidget; }
    const QVector<int> &layoutWindowCounts() const { return m_layoutWindowCounts; }
    int curLayoutIndex() const { return m_nCurLayoutIndex; }
    int videoScale() const { return m_nVideoScale; }
    bool alarmIconsShown() const { return m_bAlarmIconsShown; }
    QSharedPointer<tnconRef> aliveToken() const { return m_aliveToken; }
    // The scale factor the page's popups are placed with, 1 until the window has scaled the page.
    double scaleFactor() const;

    // The shown flag of a level popup: set while it is open, cleared by its closing unless the user closed it by
    // a click on the very button that opens it, so that the click closes instead of reopening.
    static bool levelPopupShown(const zqvolumewidget *popup);
    static void setLevelPopupShown(zqvolumewidget *popup, bool shown);

    // Services from the application shell, set once at start-up.
    static void setServiceLookup(std::function<zqcruiseplans *()> cruisePlans,
                                 std::function<DeviceIteminfo *()> curDevice);

    // Opens the channels of a device in the video wall; no device means the first logged-in one.
    void tryFirstOpenDevPreview(bool reset, DeviceIteminfo *device);

    // ---- Layouts, paging, popups and the main window's hooks (zqpreview_layouts.cpp).
    void setPageHidden(bool hidden);
    bool isPageHidden() const { return m_pageHidden; }
    void setPageSoundHidden(bool hidden);
    // The page's and the wall's part of the live view's window status.
    void storeStatus(LiveViewStatus &status) const;
    void restoreStatus(const LiveViewStatus &status);
    int aiAlarmListLeft() const;
    void hideFisheyePanel();
    void hidePtzPanel();
    void hideColourPanel();
    void startControlBarHide();
    void updateDeviceList(const QList<DeviceIteminfo *> &devices);
    void closeDetachedWall();
    void onChannelAbilityChanged(qint64 deviceId, const QSet<int> &channels);
    // The selected channel is one of those whose device-control abilities changed.
    bool isCurChannelAmong(qint64 deviceId, const QSet<int> &channels) const;
    void showPanoramaPopup(bool show);
    // One step of a view tour: stop every window, then open the view once the stops reached the devices.
    void openTourView(zqview *view);
    bool isTourRunning() const { return m_bTourRunning; }
    bool isTourPaused() const { return m_bTourPaused; }
    int tourIndex() const { return m_nTourIndex; }
    const QList<zqview *> &tourViews() const { return m_tourViews; }
    zqtreeitem *curView() const { return m_pCurView; }
    zqview *curTourView() const { return m_pCurTourView; }
    QTimer *tourTimer() const { return m_pTourTimer; }
    // The layout index that has room for count windows: the first one large enough, else the last.
    int layoutIndexForWindows(int count) const;
    // The main window's drag of the page into another window.
    void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }

signals:
    void ParsePTZJsonData(QJsonObject);
    void sendPTZJSonDataRes(bool);
    void SwitchViewTimerStartSig(int interval);
    void SwitchViewStopAllOverSig(zqview *view);
    void OpenViewDbClickStopAllOverSig(zqtreeitem *item);
    void deletePreviewSig();
    // Asks the main window for the alarm configuration page.
    void OpenAIAlarmConfig();

public slots:
    void showLayoutMenu();
    void switchScreenLayout(int index);
    void OnSwitchScaleChange(int mode);
    void ChangeRegionFocusStateRsp(bool on);
    void HideLayoutMenu();
    void SetAllPreviewVisible(bool visible);
    void volumepagecloseRes();
    void OnSwitchScaleClicked();
    void RecExpandAll();
    void AdjustPanoramaPopupPos();

    // ---- Saved views and view tours (zqpreview_views.cpp).
    void OnSwitchScreenViewRsp(zqview *view);
    void OnAddViewClicked();
    void OnSwitchBtnClick();
    void OnTimeOut();
    void OnPlanOPRsp(qlonglong id, QString name, int operation);
    void openViewDbClick(zqtreeitem *item);
    void openCruiseForViewOver();

protected:
    void customEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_m_pLablink_linkActivated(const QString &link);
    void forceRelayout();
    void SwitchViewStopAllOverSlot(zqview *view);
    void OpenViewDbClickStopAllOverSlot(zqtreeitem *item);

private:
    void buildLeftPanel();
    void connectVideoScreen();
    void connectToolBar();
    void setToolBarIcons();
    void fillLayoutWindowCounts();
    // The tool bar without a selected window.
    void resetToolBar();
    void onUpdatePageInfo(int page, int pages);
    void onChangeScreenLayout(int count);
    void onPreviewStart(zqchanneldata *channel);
    void onAlarmIconsClicked();
    void onPanoramaHidden();
    void applyAlarmIconFlag();
    // Runs onGuiThread on the GUI thread once the device worker has carried out every item posted before, unless
    // the page has died meanwhile.
    void postAliveWork(std::function<void()> onGuiThread);
    // The strip's button of an index and its checked state; nothing while the page has no strip.
    QWidget *stripButton(int index) const;
    void setStripButtonChecked(int index, bool checked);
    // Global rectangle of the button that opens a level popup.
    QRect levelPopupButtonRect(const zqvolumewidget *popup) const;
    // Opens the tour's view at m_nTourIndex again after the page came back.
    void resumeTourView();
    void fillTourSelector();
    void stopTour();
    // The plan chosen in the tour selector, or -1 for the placeholder.
    qint64 selectedPlanId() const;
    // The views of a plan as they are now; empty for an unknown plan.
    QList<zqview *> planViews(qint64 planId) const;
    // The wall's delayed-open list of a view's windows: channels that exist and that the user may watch.
    QList<DelayedOpenEntry> delayedEntries(const QMap<qint64, QPair<quint64, quint64>> &windows) const;
    // Follows the device-control abilities of the selected window's device.
    void followSelectedAbilities(PreviewVideoFrame *frame);
    // Stops every window of the wall as the stop-all button does.
    void stopAllWindows();

    zqcustomtreewidget *m_pDevTree = nullptr;
    zqcustomtreewidget *m_pCustomGroupTree = nullptr;
    PreviewDevList *m_pDevList = nullptr;
    previewtreelist *m_pViewTree = nullptr;
    int m_nCurLayoutIndex = 1;
    int m_nTourIndex = 0;
    int m_nVideoScale = 0;
    bool m_bTourRunning = false;
    bool m_bTourPaused = false;
    bool m_bFirstOpenDone = false;
    bool m_bLightClickPending = false;
    QVector<int> m_layoutWindowCounts;
    zqvideoscreen *m_pVideoScreen = nullptr;
    zqVideoScreenLayoutMenu *m_pLayoutMenu = nullptr;
    zqswitchscale *m_pSwitchScale = nullptr;
    zqDoorControl *m_pDoorControl = nullptr;
    zqview *m_pCurTourView = nullptr;
    zqtreeitem *m_pCurView = nullptr;
    Ui_zqpreview *ui = nullptr;
    zqcruiseplans *m_pCruisePlans = nullptr;
    QList<zqview *> m_tourViews;
    QTimer *m_pTourTimer = nullptr;
    QString m_strMobileDevValue;
    zqchanneldata *m_pCurChannel = nullptr;
    bool m_bAlarmIconsShown = false;
    PreviewVideo *m_pCurVideo = nullptr;
    DeviceIteminfo *m_pTalkDevice = nullptr;
    QString m_strStatusChannel;
    bool m_bRedBlueClickPending = false;
    bool m_bFloodLightHasValue = false;
    bool m_bSirenHasValue = false;
    bool m_bSoundBeforeTalk = false;
    QJsonObject m_lightStatus;
    QTimer *m_pFirstOpenTimer = nullptr;
    zqvolumewidget *m_pVolumeWidget = nullptr;
    zqvolumewidget *m_pLightValueWidget = nullptr;
    zqvolumewidget *m_pAudioAlarmWidget = nullptr;
    zqpopupdialog *m_pDevInfoPopup = nullptr;
    zqlightwidget *m_pFloodLightPanel = nullptr;
    zqlightwidget *m_pRedBlueLightPanel = nullptr;
    PanoramaPopupWidget *m_pPanoramaPopup = nullptr;
    QSharedPointer<tnconRef> m_aliveToken;

    // Page state of the main window's hooks.
    zqdocksidebar *m_pSideBar = nullptr;
    QButtonGroup *m_pStreamGroup = nullptr;
    bool m_pageHidden = false;
    // Videos stopped (stream kept) because the page was hidden; they stream again when it returns.
    QList<QPointer<PreviewVideo>> m_pageSwitchStopped;
    bool m_dragging = false;
    // The ability model of the selected window's device, followed for onChannelAbilityChanged.
    QMetaObject::Connection m_abilityLink;
    // Tour steps in a row that found nothing to show.
    int m_emptyTourSteps = 0;

    // Device-side controls of the selected channel: strip, lights, siren, baby mode, privacy, door, alarm outputs.
    // The strip, lights and siren, and the cloud relay of the page's device calls.
public slots:
    void RecvFlexClickSlot(int index, bool bcheck);
    void recHttpResp(int index, QJsonObject obj, int res);
    void setLightResp(bool bOpen);
    void setLightValueResp(int value);
    void setAudioAlarmResp(bool bOpen);
    void setAudioAlarmValueResp(int value);
    void openLightorRed(bool open, int type);
    void onBtnRBLightClicked();
    void lightAudioStatusChanged(int ch, QJsonObject floodlight);
    void OnUpdateFloodLightBtnStaus(QJsonObject obj);
    void OnLightOrBuzzerBtnClick();
    void RecvCloudParamInfo(QJsonObject headobj, QJsonDocument bodydoc, QString code, QJsonObject requestObj,
                            QString did);
    void RecvCloudInfo(QJsonObject headobj, QJsonDocument bodydoc, QString code, QJsonObject requestObj,
                       QString did);

public:
    // The page's relay callback: the answer goes to the receiver while it still is a live view page.
    static void previewCloudCallback(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                                     const QString &code, const QJsonObject &request, const QString &did);
    // Shows the strip's buttons for the channel, or the no-selection state.
    void updateDeviceButtons(bool hasChannel);
    bool sendChannelRequest(zqchanneldata *channel, int cmd, QJsonObject body);
    bool queryChannelStatus(zqchanneldata *channel, int cmd);
    void queryLightStatus();
    void querySirenStatus();
    void onLightStatus(const QJsonObject &answer, int res);
    void sendLightParam(const QJsonObject &obj);
    // The strip and the light engine, made on first use.
    zqflexiblewidget *flexibleWidget();
    zqDeviceControls *deviceControls();
    // Shows the door popup with its bottom left at the top left of the strip's door button.
    void placeDoorControl(QWidget *door, QWidget *button);

private:
    void onFloodLightClicked(bool checked);
    void onSirenClicked(bool checked);
    zqchanneldata *selectedChannel() const;

    zqDeviceControls *m_pDeviceControls = nullptr;

    // Baby mode, mirror, privacy, door, mobile device and alarm outputs.
public slots:
    void onBtnBabyModeClicked(bool bcheck);
    // The baby-mode status query of the current channel, run when a window with it is selected.
    void queryBabyModeStatus();
    // The command 285 answer and its transport result.
    void onBabyModeStatus(QJsonObject answer, int res);
    // Relayed privacy, mirror and lullaby requests by strip mode, and the panorama popup for mode 7.
    void RecvMoreOperate(TnMoreMode mode, bool bstate);
    // The strip's door button: the door popup over it.
    void showDoorControl();
    void doorControlSlot(bool lock);
    // The mobile-device (USB) switch of a device, after its login password was typed again.
    void devUSBControl(DeviceIteminfo *dev);
    void setUsbJsonRes(bool ok);
    void onBtnManualAlarmClicked(DeviceIteminfo *pdev = nullptr);
    void analysePreviewManualinfo(int index, QJsonObject obj, int res);
    void onBtnDevInfoClicked(DeviceIteminfo *dev = nullptr);

public:
    void queryManualAlarm(DeviceIteminfo *dev);
    void showManualAlarmPopup(QWidget *parent, DeviceIteminfo *dev, const QJsonObject &answer);
    // The device tree's last read mobile-device state of a device; without it the function counts as off.
    static void setMobileDevStateLookup(std::function<bool(const DeviceIteminfo *)> lookup);
    // The device information pages live above the live view: the shell hands in how to make them for a device
    // and how to show another device in them.
    static void setDevInfoFactory(std::function<QWidget *(DeviceIteminfo *)> make,
                                  std::function<void(QWidget *, DeviceIteminfo *)> rebind);
    // The door popup, made on first use.
    zqDoorControl *doorControl();
    QString mobileDevValue() const { return m_strMobileDevValue; }

private:
    // Connects the manual alarm and device information buttons.
    void setupDeviceOutputs();
    // A good manual alarm query answer, relayed or over the device API: the popup opens after its delivery.
    void onRelayedManualAlarm(DeviceIteminfo *dev, const QJsonObject &answer);
    // The device of the page's current channel, or null.
    DeviceIteminfo *currentChannelDevice() const;
    deviceOutputs::relayTarget pageRelay();

    // The adapter keys its JSON set by this record; it and its text live until the next switch.
    std::shared_ptr<sdkwrapper_async_param_request> m_mobileDevRequest;
    QByteArray m_mobileDevJson;
    QWidget *m_pDevInfoWidget = nullptr;


    // Opening and closing channels, streams, sound and device talk.
public:
    // The first-open retry after start-up: at most this many tries, this far apart.
    static constexpr int kAutoOpenTries = 10;
    static constexpr int kAutoOpenRetryMs = 600;
    // The devices the automatic opening after start-up walks, in the device list's order; set by the shell.
    static void setDeviceListSource(std::function<QList<DeviceIteminfo *>()> source);
    // Tries of the automatic opening since its last reset.
    static int firstOpenTries();
    // Tests shorten the retry; 0 restores it.
    static void setAutoOpenRetryMs(int ms);
    PreviewVideo *currentVideo() const { return m_pCurVideo; }
    zqchanneldata *currentChannel() const { return m_pCurChannel; }
    DeviceIteminfo *talkDevice() const { return m_pTalkDevice; }

public slots:
    void doCurVideoStatusChanged(PreviewVideoFrame *frame);
    void syncCurrentVideo(zqchanneldata *channel);
    void OnTreeItemDbClick(zqchanneldata *channel);
    void clickGroupRes(zqgroupdata *group, int action);
    void clickChannelRes(zqchanneldata *channel, int action);
    void OpenDevFormGrp(zqgroupdata *group, int action);
    void openAllChannel(zqgroupdata *group);
    void openAllChannel(DeviceIteminfo *device);
    void closeAllChannel(zqgroupdata *group);
    void doStopAllClicked();
    void doOpenAllClicked();
    void OnPlayback(zqgroupdata *group);
    void loginOrLogout(zqgroupdata *group);
    void OnChListItemClick(QListWidgetItem *item);
    void OnChListItemDbClick(QListWidgetItem *item);
    void FirstOpenDevAllPreview(int channel);
    void FirstOpenDevAllPreview();
    void setChannelNull();

    void switchStream(int type, zqchanneldata *channel);
    void switchStream(int type);
    void mainStream(zqchanneldata *channel);
    void mainStream();
    void subStream(zqchanneldata *channel);
    void subStream();
    void mobileStream(zqchanneldata *channel);
    void mobileStream();
    void UpdateStreamBtnStatusRsp(bool bLayoutOne);
    void ChangeStreamBtnStatus(int type);

    void doSoundButtonClicked();
    void setVolumeResp(int value);
    void setSoundResp(bool bOpen);
    void setSoundButtonOff();
    void openDevTalkForDev(DeviceIteminfo *device);
    void closeCHTalk();

signals:
    // What the page cannot reach itself: the device's web page or remote settings, and the remote playback
    // page with the group's channels. The main window answers them.
    void openDeviceSettingRequest(DeviceIteminfo *device);
    void openPlaybackRequest(zqgroupdata *group);

private slots:
    void switchAllChannelSreamType();

private:
    // The start-up device of the shell, whose login opens its channels; null when none.
    static DeviceIteminfo *currentDevice();
    void connectPageOps();
    void onStopAllClicked();
    void onDevWorkFinished(int workType, bool result, QSharedPointer<tnconRef> context);
    void onStreamButtonClicked(int type);
    void onWallTalkSound();
    void onWallDevTalkStatus();
    bool handleDeviceTalkEvent(QEvent *event);
    void openChannelHere(zqchanneldata *channel, bool skipOtherWalls);
    zqchanneldata *devListChannel(QListWidgetItem *item) const;
    QList<DeviceIteminfo *> firstOpenCandidates() const;
    void switchChannelStream(zqchanneldata *channel, int type, int failText);
    void updateDeviceControls(bool withChannel);
    void followDeviceAnswers(DeviceIteminfo *device);
    void unfollowDeviceAnswers(DeviceIteminfo *device);
    void setCurrentChannel(zqchanneldata *channel);

    // Follows m_pCurChannel, so that a channel node deleted meanwhile is never followed.
    QPointer<QObject> m_curChannelGuard;

};
