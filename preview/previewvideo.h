#pragma once

#include "previewvideoframe.h"
#include "zqclientbasewidget.h"

#include <QAtomicInteger>
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QTime>
#include <QImage>

class DevMsgDistributor;
struct IPSpeakerVoiceSettings;
class DeviceIteminfo;
class PreviewVideo;
class QTimer;
class RecordPath;
class zqlocalalarmtable;
class zqlocalmanualrecordfileinfotable;
class VideoScreen;
class devBase;
class zqdevthread;
class zqchanneldata;
class zqdrawalarmpic;
class zqvideoscreen;
struct PreviewPlayState;

// The base of every live window: it keeps the process-wide registry of live windows. A window pointer kept
// across a queued call is tested with isAlive before use; with the serial a reused address never passes.
class PreviewVideoBase : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit PreviewVideoBase(QWidget *parent = nullptr);
    ~PreviewVideoBase() override;

    static bool isAlive(const PreviewVideoBase *window);
    static bool isAlive(const PreviewVideoBase *window, quint64 serial);
    // Never 0 and never given twice in the process.
    quint64 liveSerial() const { return m_serial; }

private:
    quint64 m_serial = 0;
};

// The widget that plays one channel of one device in the live view.
class PreviewVideo : public PreviewVideoBase
{
    Q_OBJECT
public:
    // Proportion modes.
    enum Proportion { ProportionFullWindow = 0, ProportionPicture = 1, Proportion4x3 = 2, Proportion16x9 = 3 };
    // Stream types.
    enum Stream { StreamNone = -1, StreamMain = 0, StreamSub = 1, StreamMobile = 2 };
    // Why the window stopped.
    enum StopReason {
        StopFull = -2,
        StopNone = -1,
        StopBandwidth = 4,
        StopOpenFailed = 8,
        StopMaxPreview = 14,
        StopDevicePlayback = 17,
        StopMaxNum = 18,
        StopNoAuthority = 22,
        // No player session came back from the adapter.
        StopNoSession = 30,
        // The player could not decode the stream.
        StopDecoder = 31,
    };
    // Icon flag bits without the Quenta customer flag.
    enum IconBit { IconCovered = 0, IconIntelligent = 1, IconMotion = 2, IconPir = 3, IconRecording = 4,
                   IconIo = 5, IconSubStream = 6, IconMainStream = 7 };
    static constexpr int kStatusEvent = 1003;
    static constexpr int kDefaultTimeLimitMs = 600000;
    static constexpr int kDefaultTagNameLength = 39;
    static constexpr int kFisheyeNone = 41;

    explicit PreviewVideo(QObject *frame = nullptr, QWidget *parent = nullptr);
    ~PreviewVideo() override;

    // The device work thread that runs asynchronous starts and stops; without one they run on the GUI thread.
    static void setWorkThread(zqdevthread *thread);
    static zqdevthread *workThread();
    // Icon pictures uploaded into every player session (stream icons; status icons under the Quenta flag).
    static void setIconPictures(const QList<QImage> &streamPictures, const QList<QImage> &statusPictures);
    // Painted while a stream opens.
    static void setPlaceholderPicture(const QImage &picture);
    static const QImage &placeholderPicture();

    // ---- Binding
    void setChannel(zqchanneldata *channel);
    void bindChannel(zqchanneldata *channel);
    void setVideoScreen(zqvideoscreen *grid);
    void setStreamType(int type) { m_streamType = type; }

    // ---- Starting and stopping
    void startPreview(bool asynchronous = true);
    void reopenPreview();
    void closePreview(bool pause, bool keepChannelState);
    void stopPreviewKeepStream(bool keepChannelState);
    void stopAndClear();
    void setRenderVisible(bool show);
    void setChStateForStop(bool pause);
    void setChannelPreviewState(int state);
    int viewType() const;

    // ---- What callers read
    PreviewVideoFrame *frame() const;
    QObject *frameObject() const { return m_frame; }
    zqchanneldata *channel() const;
    DeviceIteminfo *device() const;
    int channelNumber() const { return m_channelNo; }
    int sdkKind() const { return m_sdkKind; }
    int streamType() const { return m_streamType; }
    int stopReason() const { return m_stopReason; }
    bool isPlaying() const { return m_playing; }
    // Playing, and the player has not reported a picture yet.
    bool isStreamOpening() const { return m_playing && !m_pictureRendered; }
    bool isPictureRendered() const { return m_pictureRendered; }
    bool isShowingPlaceholder() const { return m_showPlaceholder; }
    bool isPortrait() const { return m_portrait; }
    bool isRecording() const { return m_recording; }
    bool isZooming() const { return m_zoom; }
    bool is3DPositionOn() const { return m_3dPosition; }
    bool isRegionFocusOn() const { return m_regionFocus; }
    bool isFisheyeOn() const { return m_fisheyeOn; }
    // Focus settings of the channel through the device adapter: a setting text (the answer comes back to this
    // window), or the asynchronous JSON set whose completion calls done with user. The JSON set's request is
    // kept until stopParamJsonQuery or the window goes, so the adapter never reads a freed one.
    static constexpr int kAfSetMessage = 714;
    void setAfParam(const QString &param);
    bool setAfParamJson(void *user, int (*done)(const char *, int, void *), int afMode, int powerMode, int tdnAf);
    void stopParamJsonQuery();
    bool afJsonPending() const { return m_afRequest != nullptr; }
    // The control bar's fisheye dialog is open for this window; the bar keeps the flag.
    bool isFisheyePanelOpen() const { return m_fisheyePanelOpen; }
    void setFisheyePanelOpen(bool open) { m_fisheyePanelOpen = open; }
    int proportionMode() const { return m_proportionMode; }
    QRect lastZoomRect() const { return m_lastZoomRect; }
    QDateTime previewStartTime() const { return m_startTime; }
    quint32 iconFlags() const { return m_iconFlags.loadAcquire(); }
    int timeLimitMs() const { return m_timeLimit; }
    bool isTimeLimitRunning() const;
    // The time limit's clock runs this many times faster (tests; 1 in the client).
    static void setTimeLimitSpeed(int factor);
    VideoScreen *renderSurface() const { return m_renderSurface; }
    zqdrawalarmpic *iconStrip() const { return m_iconStrip; }
    // The session handle while a session is open and not being stopped; null otherwise.
    void *openHandle() const;
    QSharedPointer<PreviewPlayState> playState() const { return m_playState; }
    // Pictures the player painted into this window since it was made.
    quint64 framesShown() const;

    // ---- Status text and icons
    QString statusText() const;
    void setScale(double scale) override;
    void updateAlarmStatus(int alarmType, bool on);
    void updateStreamIcon();
    void updateChannelStateIcons();
    void updatePrivacyMask();
    bool isPrivacyTextShown() const;
    void setStatusIconsOff(bool off);
    void removeUploadedPictures();

    // ---- Picture control and mouse
    void setProportionMode(int mode);
    void applyProportionMode(int mode);
    void switchZoom();
    void set3DPositionMode(bool on);
    void setRegionFocusMode(bool on);
    void sendRegionFocus(const QRect &rect, int width, int height);
    void setFisheyeMode(int mode);
    bool switchStreamType(int type);
    bool eventFilter(QObject *watched, QEvent *event) override;
    static void drawCallback(void *painter, int width, int height, void *user);
    // The processor load (percent) the stream switch compares with its threshold; set by the resource watch.
    static void setCpuUsage(int percent);
    static int cpuUsage();

    // Pure forms the picture control uses, for callers and tests.
    static QString proportionName(int mode);
    // {left, top, right, bottom} fractions of the zoom rectangle in a surface of that size; false when the
    // area lies wholly outside the picture.
    static bool zoomFractions(const QRect &zoom, int width, int height, float fractions[4]);
    // A selection within a zoomed picture, composed into the whole picture's coordinates.
    static QRect composeZoom(const QRect &lastZoom, const QRect &selection, int width, int height);
    // The rubber band's rectangle and drag direction from drag start and end.
    static QRect dragRect(const QPoint &start, const QPoint &end, int *direction);
    // The region focus body for a rectangle of a surface of that size.
    static QJsonObject regionFocusInfo(const QRect &rect, int width, int height);

    // Drives the state a started session would have, for callers that hold a window without a device (the
    // resource watch's tests): started at when, and whether its first picture came.
    void markStarted(const QDateTime &when, bool pictureShown);

    // ---- Sound, talk and recording (bodies in their own files)
    void startOrStopRecord();
    void openSound();
    void resetSoundFlag();

    // ====== sound and talk declarations (previewvideo_sound.cpp) ======
    // The alarm distributor whose closeSoundRequest silences every audible window.
    static void setAlarmDistributor(DevMsgDistributor *distributor);
    void closeSound();
    void openOrCloseSound();
    void setSoundOn(bool on);
    void setVolume(int volume);
    void openOrCloseTalk(bool showPopup, QWidget *popupParent);
    bool isSoundWanted() const { return m_soundWanted; }
    bool isSoundAudible() const { return m_soundAudible; }
    bool isChannelTalkOn() const { return m_channelTalk; }
    void openOrCloseSpeakerIntercom();
    void openOrCloseSpeakerBroadcast(const IPSpeakerVoiceSettings &settings);
    bool isSpeakerIntercomOn() const { return m_speakerIntercom; }
    bool isSpeakerBroadcastOn() const { return m_speakerBroadcast; }
public slots:
    void ipSpeakerTalkStatusSlot(QObject *window, DeviceIteminfo *speaker, int code, QString message, int played,
                                 int reserved);
    void closeSoundSwitchVideo();
    void openSoundSwitchVideo();
    void closeCHTalk();
    void onTalkPopupClosed();
private:
    void followSoundSilencer(bool on);
    void talkStateChanged(bool alsoSound);
    void endTalkSession();
    bool handleTalkEvent(QEvent *event);
    void followSpeakerStatus(bool on);
    void followTalkBar();
    // Over the given widget, else the grid, else the window.
    void showTalkBar(QWidget *parent);
    void releaseBroadcastText();
    void endSpeakerUse(DeviceIteminfo *speaker);
public:
    // ====== end sound and talk ======

    // ====== recording, snapshot and settings declarations (previewvideo_record.cpp) ======
    // Where manual recordings are indexed and the calendar marked, and the record path's blocking marks.
    static void setRecordServices(zqlocalmanualrecordfileinfotable *manualFiles, zqlocalalarmtable *localAlarms,
                                  const RecordPath *recordPath);
    // Drives the recording state for callers that hold a window without a device (the disk watch's tests).
    void markRecording(bool on);
    void startCapture();
    // The video settings dialog of the channel; sound that was on is on again afterwards.
    void openVideoSetting();
    // The image stitching dialog of the channel, or the reason it cannot open (offline, no ability).
    void openStitchingSetting();
    // True without a handle yet (nothing taken); false without channel or adapter, or when the player refuses.
    bool capturePictureTo(const QString &path);
    QString recordFilePath() const { return m_recordFilePath; }
    QString lastCapturePath() const { return m_lastCapturePath; }
    void queryColourParams();
    void getColourParams(quint8 &chroma, quint8 &brightness, quint8 &contrast, quint8 &saturation, int &colourMode,
                         int &sharpness);
    void sendPtzConfig(const QString &data);
    struct ColourParams
    {
        quint8 chroma = 0;
        quint8 brightness = 0;
        quint8 contrast = 0;
        quint8 saturation = 0;
        quint8 sharpness = 0;
        quint8 colourMode = 0;   // 2 bits
        quint8 displayRule = 0;  // 4 bits
        quint8 showDefault = 0;  // 1 bit
        quint8 gamma = 0;
    };
    ColourParams colourParams() const { return m_colour; }
private:
    ColourParams m_colour;
    QString m_lastCapturePath;
public:
    // ====== end recording ======

    // ====== zero channel and tags declarations (previewvideo_api.cpp) ======
    void requestZeroChannelState(bool request);
    // The split picture's cell under the last press.
    int zeroChannelCellAt(int splitMode) const;
    void addTag();
    int tagNameLength() const { return m_tagNameLength; }
    void setLastPress(const QPoint &point) { m_lastPress = point; }
public slots:
    void ParseHttpZeroChnRes(int command, QJsonObject answer, int result);
    void analyseTagInfo(int command, QJsonObject answer, int result);
    void ParsePreviewTimeRes(int command, QJsonObject answer, int result, QJsonObject param);
private:
    bool onZeroChannel() const;
    bool handleZeroChannelEvent(QEvent *event);
    void toggleGridLayout();
    void requestDeviceTime();
public:
    // ====== end zero channel and tags ======

public slots:
    void stopPreview();
    void stopStream(qulonglong deviceId, int channel);
    void stopPopStream(qulonglong deviceId, int channel);
    void videoLostForVideoScreen(bool lost);
    void recvpreviewmsg(uchar message);
    void drawAlarmPic();
    void drawRecPicForCh();
    void drawHddAlarmPic(int value, bool on);
    void hddAlaramSlot(int value);
    void closeCHTalk(bool hidePopup);
    void closeSpeakerTalk();

signals:
    void videoStatusChanged();
    void ChNStalkStatusChanged();
    void stopAllPreview();
    void SendActivatePreviewSig();
    void SendClearChannelInfoSig();
    void ptzBoundRect(QRect rect, int width, int height, int direction);
    void talkChangeSound();
    void openMACPreview(zqchanneldata *channel);
    void sendpreviewmsgsig(uchar message);
    void sendchangestreamtype(int type);
    void sendAlarmChange();
    void SendRegionFocusStateSig(bool on);
    void videoPrivacyStatusChanged(bool on);
    // The session's start came back: ok false when the adapter gave no session.
    void previewOpened(bool ok);

protected:
    void customEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleStatus(const QString &status);
    void frameInfo(const QString &status);
    void startDone(const QSharedPointer<PreviewPlayState> &state, bool ok, const QList<qint64> &ids);
    void reportNoSession();
    void onTimeLimit();
    void startTimeLimit();
    void writeDebugRecord(const char *kind, const QString &text = QString());
    void connectChannel(zqchanneldata *channel);
    void connectDevice(DeviceIteminfo *device);
    void setIconBit(int bit, bool on);
    zqvideoscreen *grid() const;
    zqchanneldata *ch() const { return channel(); }
    DeviceIteminfo *dev() const { return device(); }
    bool inQuentaGrid() const;
    bool gridIconsOff() const;
    bool gridHidden() const;
    int gridType() const;
    void resetZoomView();
    void setSurfaceCursor(const QString &icon);
    void installDrawCallback(bool on);
    bool mouseModeActive() const;
    bool fisheyeMouse(QEvent *event);
    bool rubberBandMouse(QEvent *event);
    void modeAction(const QRect &rect);

    QRect m_selection;
    QRect m_lastZoomRect;
    int m_proportionMode = ProportionFullWindow;
    int m_prevProportionMode = ProportionFullWindow;
    QPoint m_lastPress;
    QPoint m_dragStart;
    QPoint m_dragEnd;
    QString m_recordFilePath;
    QString m_broadcastText;
    int m_channelNo = 0;
    int m_sdkKind = 4;
    int m_streamType = StreamNone;
    QList<qint64> m_streamPictureIds;
    QList<qint64> m_statusPictureIds;
    void *m_talkHandle = nullptr;
    QSharedPointer<devBase> m_adapter;
    void *m_paramSession = nullptr;
    QSharedPointer<PreviewPlayState> m_playState;
    QDateTime m_startTime;
    VideoScreen *m_renderSurface = nullptr;
    // Guarded as QObjects so this header needs no device headers; the accessors give the real types.
    QPointer<QWidget> m_grid;
    QPointer<QObject> m_frame;
    QPointer<QObject> m_channel;
    QPointer<QObject> m_recordChannel;
    QPointer<QObject> m_device;
    QByteArray m_colourParams;
    bool m_recording = false;
    bool m_keepStreamType = false;
    bool m_soundWanted = false;
    bool m_zoom = false;
    bool m_playing = false;
    bool m_mousePressed = false;
    bool m_soundAudible = false;
    bool m_channelTalk = false;
    bool m_speakerIntercom = false;
    bool m_speakerBroadcast = false;
    bool m_3dPosition = false;
    bool m_regionFocus = false;
    QTimer *m_timeLimitTimer = nullptr;
    int m_hddAlarmValue = 0;
    QTime m_lastRelease;
    bool m_statusIconsOff = false;
    int m_dragDirection = 0;
    bool m_zeroChannelRequest = false;
    bool m_fisheyeOn = false;
    bool m_fisheyePanelOpen = false;
    struct AfRequest;
    AfRequest *m_afRequest = nullptr;
    int m_stopReason = StopNone;
    bool m_portrait = false;
    bool m_privacyShown = false;
    int m_timeLimit = kDefaultTimeLimitMs;
    int m_tagNameLength = kDefaultTagNameLength;
    bool m_useStoredStreamType = false;
    bool m_pictureRendered = false;
    bool m_showPlaceholder = false;
    int m_streamTypeBeforeMaximise = StreamSub;
    mutable QMutex m_mutex;
    QAtomicInteger<quint32> m_iconFlags{0};
    zqdrawalarmpic *m_iconStrip = nullptr;
};

// Every live video window that exists, in the order they were made.
QList<PreviewVideo *> getAllPreviewVideos();
