#pragma once

#include "liveviewstatus.h"
#include "zqclientbaseframe.h"
#include "zqview.h"

#include <QModelIndex>
#include <QPointer>
#include <QVector>

#include <functional>

class DeviceIteminfo;
class PreviewVideoFrame;
class QMimeData;
class QTimer;
class VideoControlBarManager;
class zqchanneldata;
class zqclientbasemenu;
class ZQClientBaseAction;
class zqclientstackedwidget;
class zqitemdata;
class zqtreeitem;
class zqtreemodel;
class zqVideoScreenLayout;

// One channel of a saved view waiting for the wall's delayed opening; built by the live view page.
struct DelayedOpenEntry
{
    // Guarded: a channel deleted before its batch is skipped.
    QPointer<zqchanneldata> channel;
    qint64 windowIndex = 0;
    // The channel's device sits on a slow connection type; such batches are spaced out further.
    bool slowConnection = false;
};

// The video wall: windows laid out by a split-screen layout and shown one page at a time. It keeps one selected
// window, pages through the windows, maximises one window to the whole wall and shows itself full screen.
// Windows are made when a page needs them and live as long as the wall; the index in videoFrames() is the
// window index.
class zqvideoscreen : public zqclientbaseframe
{
    Q_OBJECT
public:
    // Kinds: 0 live view page, 1 target detection, 3 access control, 4 attendance screen.
    explicit zqvideoscreen(QWidget *parent = nullptr, int type = 0);
    zqvideoscreen(int kind, QWidget *parent);
    ~zqvideoscreen() override;

    int gridType() const { return m_type; }
    bool statusIconsOff() const { return m_statusIconsOff; }
    void setStatusIconsOff(bool off) { m_statusIconsOff = off; }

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
    VideoControlBarManager *controlBarManager() const { return m_barManager; }

    const QVector<PreviewVideoFrame *> &videoFrames() const { return m_frames; }
    void setScreenLayout(zqVideoScreenLayout *layout);
    zqVideoScreenLayout *chosenLayout() const { return m_chosenLayout; }
    zqVideoScreenLayout *shownLayout() const { return m_shownLayout; }
    bool isMaximized() const { return m_shownLayout && m_shownLayout != m_chosenLayout; }
    // Lays out the page that starts at window first; returns the index after its last window.
    int showPage(int first);
    void goToPage(int page);
    void updatePageInfo();
    int firstIndex() const { return m_firstIndex; }
    int currentPage() const { return m_firstIndex / windowsPerPage(); }
    int windowsPerPage() const;
    // -1 / n for a window of another wall.
    int pageOf(PreviewVideoFrame *frame) const;
    bool isOnCurrentPage(PreviewVideoFrame *frame) const;
    // The last window that holds a channel, or 0.
    int lastUsedIndex() const;
    int pageCount() const;
    bool hasNoChannel() const;
    bool hasInstantPlayback() const;
    bool isFullScreenShown() const { return m_fullScreen; }
    // The stacked widget two levels up, or null.
    zqclientstackedwidget *stackedWidget();
    // The page that owns the wall (the stacked widget's parent); none for kinds 1 and 3.
    QWidget *getPreviewPage();
    void setAlarmIconShown(bool shown);
    bool alarmIconShown() const { return m_alarmIconShown; }
    void setRegionFocusMaximized(bool on, PreviewVideoFrame *frame);
    // The tree the selection is synchronised with; none keeps the indexes invalid.
    void setTreeModel(zqtreemodel *model);
    void setAiAlarmPanelVisible(bool visible);
    int aiAlarmPanelX() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Opening channels. Large views open in batches so that devices and decoders are not flooded at once.
    static constexpr int kBatchSize = 8;
    static constexpr int kBatchIntervalMs = 1000;
    static constexpr int kSlowBatchIntervalMs = 4000;
    static constexpr int kSlowBatchThreshold = 4;
    static constexpr int kWindowLimit = 256;
    // Customer flag 2 allows fewer windows.
    static constexpr int kSmallWindowLimit = 64;
    static constexpr int kNoRightText = 180;
    static constexpr int kOfflineText = 161;
    static constexpr int kOneRefusedText = 279;
    static constexpr int kSomeRefusedText = 251;
    static constexpr int kRefusedOfflineText = 37;
    static constexpr int kRefusedOfflineOrRightText = 179;
    static constexpr int kStreamSwitchedText = 2955;
    static constexpr int kStreamSwitchFailedText = 281;
    static constexpr int kStreamRefusedText = 2953;
    void openChannelsDelayed(const QList<DelayedOpenEntry> &entries);
    void stopDelayedOpen();
    bool isDelayedOpenRunning() const;
    // Tests shorten the batch intervals.
    void setDelayedIntervals(int normalMs, int slowMs);
    void switchCurPageStream(int type);
    // The channels of the page shown by position within the page; returns firstIndex + the page's window count.
    int getPageChannels(zqview::WindowMap &map) const;
    // The device whose channels openDevAllPreview and openAllPreview open (the start-up device); set by the shell.
    using DeviceSource = std::function<DeviceIteminfo *()>;
    static void setCurrentDeviceSource(DeviceSource source);
    // The stream the wall asks for when it opens a device's channels (0 main, 1 sub, 2 mobile), process-wide;
    // the live page sets it when it is built and its stream buttons change it.
    static int liveDefaultStreamType();
    static void setLiveDefaultStreamType(int type);
    // The attendance page's current device, whose channel numbers its drops carry.
    void setAttendanceSource(DeviceIteminfo *device);
    // Resolves a "viewtree-drag" payload against the live saved views; set by the views tree's owner.
    using ViewDragResolver = std::function<zqtreeitem *(const QByteArray &payload)>;
    static void setViewDragResolver(ViewDragResolver resolver);
    // Whether a drag may enter (enter true) or move over the wall. Only drags started in this process count.
    bool acceptsDrag(const QMimeData *data, QObject *source, bool enter);
    // Handles a drop at a position of the wall as dropEvent does; false when the drop is refused.
    bool dropData(const QMimeData *data, QObject *source, const QPoint &pos);

    // Saving and restoring the windows across sessions.
    static constexpr int kRestoreIntervalMs = 600;
    // Devices log in late; the restore waits for them about ten minutes, then gives up on the rest.
    static constexpr int kMaxRestoreTicks = 1000;
    void getWindowStatus(LiveViewStatus &status) const;
    bool restoreWindowStatus(const LiveViewStatus &status);
    // 1 when the entry is finished (opened or given up), 0 when it must be tried again.
    int restoreWindow(const LiveViewChannelStatus &entry);
    bool isRestoring() const;
    int restoreTries() const { return m_restoreAttempts; }
    const QList<LiveViewChannelStatus> &restoreList() const { return m_restoreList; }
    // Tests shorten the restore.
    void setRestoreLimits(int intervalMs, int maxTicks);

public slots:
    virtual void setSelectedVideo(PreviewVideoFrame *frame);
    void dofullOrRestoreScreen();
    virtual void maxmizeOrRestoreVideo(bool ignoreZeroChannel);
    void maxmizeOrRestoreVideo() { maxmizeOrRestoreVideo(false); }
    void prevScreenPage();
    void nextScreenPage();
    void firstScreenPage();
    void lastScreenPage();
    void OnSwitchVideoScale(int mode);

    void openChannel(zqchanneldata *channel);
    void openChannels(QList<zqchanneldata *> channels, int layoutIndex = -1, bool changeLayout = true);
    void openGroupRequest(zqitemdata *group, bool changeLayout = true);
    void openRootRequest(zqitemdata *root);
    void openDevAllPreview(bool ignored = false, bool changeLayout = false);
    void openAllPreview();
    void OpenViewByDelay();
    void stopAllPreview();
    void stopCurPreview();
    void doPreviewStoped(PreviewVideoFrame *frame);
    void doSwitchVideoFrame(PreviewVideoFrame *source, PreviewVideoFrame *target);
    void switchMainStream();
    void switchSubStream();
    void syncGroupTree();
    void doRestorePreview();

signals:
    void changeCurStreamType(int type);
    // A maximise or restore was asked, before the wall decides.
    void layoutToggled(bool ignoreZeroChannel);
    void curVideoStatusChanged(PreviewVideoFrame *frame);
    void updatePageInfoRequest(int page, int pageCount);
    void syncGroupTreeRequest(QModelIndex index);
    void ChangeScreenLayoutRequest(int windows);
    void ChangeLayoutStatusReq(bool oneWindow);
    void updateStreamBtnStatusReq(bool maximized);
    void controlBtnStatusChanged();
    void updateDevStalkStatus();
    void updata4kStreamType();
    void changeCurLayoutIndex(int index);
    void UpdataStrip(bool on);
    void RestoreSwitchScaleScreen();
    void sendHideFinished();
    // Relayed from the windows' live videos.
    void stopAllPreviewClicked();
    void ActivatePreview();
    void talkSound();
    void previewStart(zqchanneldata *channel);
    void ChangeRegionFocusState(bool on);
    void openViewPreview(zqtreeitem *view);
    void DelayOpenViewOverSig();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    PreviewVideoFrame *createFrame(bool fromPageLayout);
    zqtreemodel *treeModel() const;
    // Whether the drag's formats suit this wall's kind; withPage adds the owner page and tour test of the enter.
    bool formatAccepted(const QMimeData *data, bool withPage);
    void openDroppedChannel(zqchanneldata *channel, const QPoint &pos);
    // Shows the refusal message of a group or device opening.
    void showRefusals(const QList<zqchanneldata *> &offline, const QList<zqchanneldata *> &noRight);
    int windowLimit() const;
    int channelHoldingCount() const;
    void pauseWindow(PreviewVideoFrame *frame);
    void switchSelectedStream(int type);
    void markSelected(PreviewVideoFrame *frame, bool selected);
    void syncTree();
    // Lays out the page of firstIndex and keeps the selection on it.
    void showPageKeepingSelection();

    int m_type = 0;
    bool m_statusIconsOff = false;
    bool m_tourRunning = false;
    QVector<PreviewVideoFrame *> m_frames;
    QPointer<zqclientstackedwidget> m_stackedWidget;
    zqVideoScreenLayout *m_chosenLayout = nullptr;
    zqVideoScreenLayout *m_shownLayout = nullptr;
    zqVideoScreenLayout *m_oneWindowLayout = nullptr;
    // The control bar manager, an owned child built with the wall.
    VideoControlBarManager *m_barManager = nullptr;
    int m_firstIndex = 0;
    bool m_fullScreen = false;
    QPointer<QWidget> m_aiAlarmPanel;
    QTimer *m_restoreTimer = nullptr;
    int m_restoreAttempts = 0;
    // A page being laid out defers the fall-back to the last used page until it is complete.
    bool m_layingOut = false;
    bool m_alarmIconShown = false;
    // The stream a maximised window had before it was switched to the main stream.
    int m_streamBeforeMaximize = -1;
    QPointer<QObject> m_instantChannel;
    QPointer<QWidget> m_selected;
    QPointer<zqtreemodel> m_treeModel;
    // Delayed opening of a view.
    QList<DelayedOpenEntry> m_delayedList;
    int m_delayedNext = 0;
    QTimer *m_delayedTimer = nullptr;
    // Counts view openings and stops, so that the end of a view stopped or replaced is never announced.
    quint64 m_delayedGeneration = 0;
    int m_batchIntervalMs = kBatchIntervalMs;
    int m_slowBatchIntervalMs = kSlowBatchIntervalMs;
    QPointer<DeviceIteminfo> m_attendanceSource;

    // Restore of the last session's windows.
    LiveViewStatus m_savedStatus;
    QList<LiveViewChannelStatus> m_restoreList;
    int m_restoreIntervalMs = kRestoreIntervalMs;
    int m_maxRestoreTicks = kMaxRestoreTicks;
    // A tick lays out pages, which lets the event loop run; a tick arriving meanwhile waits for the next.
    bool m_inRestoreTick = false;

    // Context menu of the selected window.
public:
    // The menu's entries; stream main and sub sit in the stream sub-menu, intercom and broadcast in the
    // IP-speaker sub-menu.
    enum MenuEntry {
        MenuStop = 0, MenuSnapshot, MenuRecord, MenuTalk, MenuSpeakerTalk, MenuDevTalk, MenuFisheye, MenuColour,
        MenuPassword, MenuStream, MenuFullScreen, MenuMainStream, MenuSubStream, MenuIntercom, MenuBroadcast,
        MenuEntryCount
    };
    static constexpr int kMenuBaseWidth = 280;
    // The password entry and its change need this group right (device management), or the administrator.
    static constexpr int kDeviceControlRight = 4;

    zqclientbasemenu *contextMenu() const { return m_menu; }
    zqclientbasemenu *speakerMenu() const { return m_speakerMenu; }
    ZQClientBaseAction *menuAction(MenuEntry entry) const { return entry < MenuEntryCount ? m_menuActions[entry] : nullptr; }
    // Fills the menu for the selected window without showing it; false when the menu would not open.
    bool prepareContextMenu();
    // Where the menu last popped up, in global coordinates.
    QPoint menuPopupPoint() const { return m_menuPoint; }
    // The device list whose connection changes refresh the talk entries of an open menu.
    void setEquipmentModel(QObject *model);

public slots:
    void startCapture();
    void startOrStopRecord();
    void OpenOrCloseTalk();
    void OpenOrCloseIpSpeakerTalk();
    void OpenOrCloseDevTalk();
    void OpenFisheyeMode();
    void lightAndRGBSetting();
    void modifyIPCPassword();
    void zoom();
    void refreshMenuTalkActions(qulonglong deviceId);

signals:
    void OpenDevVideoTalkSig(DeviceIteminfo *device);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildContextMenu();
    // Steps 4g and 4h: which talk entries show and which may be used for the window.
    void applyTalkEntries(PreviewVideoFrame *frame);
    void hideMenu();

    zqclientbasemenu *m_menu = nullptr;
    zqclientbasemenu *m_streamMenu = nullptr;
    zqclientbasemenu *m_speakerMenu = nullptr;
    ZQClientBaseAction *m_menuActions[MenuEntryCount] = {};
    QPoint m_menuPoint;
    QPointer<QObject> m_equipmentModel;
};
