#include "previewvideo.h"

// Before the device object, whose declaration of the kind folding it shares.
#include "devbase.h"
#include "deviceiteminfo.h"
#include "ipspeakermanager.h"
#include "previewplaystate.h"
#include "previewvideoregistry.h"
#include "videoscreen.h"
#include "zqappclosing.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqdevparamwrap.h"
#include "zqdevthread.h"
#include "zqdrawalarmpic.h"
#include "zqeventtypes.h"
#include "qdevdataevent.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqvideoscreen.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QJsonDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kQuentaFlag = 2;
constexpr int kRelayLimitExemptFlag = 48;
constexpr int kTimeLimitText = 907;
constexpr int kMinuteMs = 60000;
constexpr int kTnvIdMaxLength = 20;
int g_timeLimitSpeed = 1;
// Statuses are device input; a log line keeps no more of one than this.
constexpr int kStatusLogLimit = 512;
// Platform codes of the maker's relayed devices whose previews are time limited.
const char *const kLimitedPlatforms[] = {"5a1c_0e7f_91b2", "5a1c_0e7f_91b3", "6d20_41aa_0c01", "6d20_41aa_0c02",
                                         "7f03_12c4_aa10"};

// GUI thread only, like the windows themselves.
QHash<const PreviewVideoBase *, quint64> &registry()
{
    static QHash<const PreviewVideoBase *, quint64> windows;
    return windows;
}

QList<PreviewVideo *> &videosInOrder()
{
    static QList<PreviewVideo *> videos;
    return videos;
}

quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

QPointer<zqdevthread> &workThreadRef()
{
    static QPointer<zqdevthread> thread;
    return thread;
}

struct iconPictures
{
    QList<QImage> stream;
    QList<QImage> status;
    QImage placeholder;
};

iconPictures &pictures()
{
    static iconPictures p;
    return p;
}

bool quenta() { return zqClientConfig::customerFlagSet(kQuentaFlag); }

// Receives a session's events on the GUI thread and hands them to its window while that window lives; the
// session may outlive the window until its stop job has run.
class previewEventRelay : public QObject
{
public:
    previewEventRelay(PreviewVideo *window) : m_window(window), m_serial(window->liveSerial()) {}

protected:
    void customEvent(QEvent *event) override
    {
        if (PreviewVideoBase::isAlive(m_window, m_serial))
            QCoreApplication::sendEvent(m_window, event);
    }

private:
    PreviewVideo *m_window;
    quint64 m_serial;
};

// Ends a session's adapter side; safe on any thread. The relay lives on the GUI thread and goes after the stop.
void stopSession(const QSharedPointer<PreviewPlayState> &state, const QSharedPointer<devBase> &adapter,
                 QObject *relay)
{
    void *handle = state->handle.exchange(nullptr);
    if (handle && adapter)
        adapter->stopPreview(handle);
    if (relay)
        relay->deleteLater();
}

} // namespace

// ---------------------------------------------------------------- registry

PreviewVideoBase::PreviewVideoBase(QWidget *parent)
    : zqclientbasewidget(parent)
    , m_serial(nextSerial())
{
    registry().insert(this, m_serial);
}

PreviewVideoBase::~PreviewVideoBase() { registry().remove(this); }

bool PreviewVideoBase::isAlive(const PreviewVideoBase *window)
{
    return window && registry().contains(window);
}

bool PreviewVideoBase::isAlive(const PreviewVideoBase *window, quint64 serial)
{
    return window && serial && registry().value(window) == serial;
}

QList<PreviewVideo *> getAllPreviewVideos() { return videosInOrder(); }

// ---------------------------------------------------------------- construction

PreviewVideo::PreviewVideo(QObject *frame, QWidget *parent)
    : PreviewVideoBase(parent)
    , m_frame(frame)
{
    videosInOrder().append(this);
    m_timeLimitTimer = new QTimer(this);
    m_timeLimitTimer->setSingleShot(true);
    connect(m_timeLimitTimer, &QTimer::timeout, this, &PreviewVideo::onTimeLimit);

    m_renderSurface = new VideoScreen(this);
    m_renderSurface->installEventFilter(this);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_renderSurface);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    m_renderSurface->hide();
    if (VideoScreen::customerPicturesLoaded()) {
        m_renderSurface->setLogoShown(true);
        m_renderSurface->update();
    }
    m_renderSurface->setNativeSurface(true);
    m_renderSurface->update();

    m_iconStrip = new zqdrawalarmpic(this, this);
    connect(this, &PreviewVideo::sendAlarmChange, this, &PreviewVideo::drawAlarmPic);
}

PreviewVideo::~PreviewVideo()
{
    stopParamJsonQuery();
    if (m_playing || m_playState) {
        m_iconFlags.storeRelease(0);
        closePreview(false, false);
    }
    // A window that goes while bound or paused leaves no address behind for a later window to inherit.
    removePreviewVideoEverywhere(this);
    videosInOrder().removeOne(this);
}

void PreviewVideo::setWorkThread(zqdevthread *thread) { workThreadRef() = thread; }

zqdevthread *PreviewVideo::workThread()
{
    zqdevthread *thread = workThreadRef();
    return thread && thread->isThreadRunning() ? thread : nullptr;
}

void PreviewVideo::setIconPictures(const QList<QImage> &streamPictures, const QList<QImage> &statusPictures)
{
    pictures().stream = streamPictures;
    pictures().status = statusPictures;
}

void PreviewVideo::setPlaceholderPicture(const QImage &picture) { pictures().placeholder = picture; }

const QImage &PreviewVideo::placeholderPicture() { return pictures().placeholder; }

zqchanneldata *PreviewVideo::channel() const { return static_cast<zqchanneldata *>(m_channel.data()); }

DeviceIteminfo *PreviewVideo::device() const { return static_cast<DeviceIteminfo *>(m_device.data()); }

zqvideoscreen *PreviewVideo::grid() const { return static_cast<zqvideoscreen *>(m_grid.data()); }

PreviewVideoFrame *PreviewVideo::frame() const { return qobject_cast<PreviewVideoFrame *>(m_frame.data()); }

int PreviewVideo::viewType() const
{
    const PreviewVideoFrame *f = frame();
    return f ? f->viewType() : 0;
}

void *PreviewVideo::openHandle() const
{
    if (!m_playState || m_playState->stopping.load())
        return nullptr;
    return m_playState->handle.load();
}

quint64 PreviewVideo::framesShown() const { return m_renderSurface ? m_renderSurface->framesShown() : 0; }

bool PreviewVideo::isTimeLimitRunning() const { return m_timeLimitTimer->isActive(); }

// ---------------------------------------------------------------- binding

void PreviewVideo::connectDevice(DeviceIteminfo *device)
{
    if (m_device == device)
        return;
    if (m_device) {
        disconnect(dev(), &DeviceIteminfo::DevLogout, this, nullptr);
        if (zqdevparamwrap *wrap = dev()->paramWrap())
            disconnect(wrap, &zqdevparamwrap::hddAlaramSig, this, nullptr);
    }
    if (device) {
        connect(device, &DeviceIteminfo::DevLogout, this, &PreviewVideo::stopStream, Qt::UniqueConnection);
        if (zqdevparamwrap *wrap = device->paramWrap())
            connect(wrap, &zqdevparamwrap::hddAlaramSig, this, &PreviewVideo::drawHddAlarmPic, Qt::UniqueConnection);
    }
}

void PreviewVideo::connectChannel(zqchanneldata *channel)
{
    if (m_channel == channel)
        return;
    if (m_channel) {
        disconnect(ch(), &QObject::destroyed, this, nullptr);
        disconnect(ch(), &zqchanneldata::videoState, this, &PreviewVideo::videoLostForVideoScreen);
        disconnect(ch(), &zqchanneldata::switchAlarmStatus, this, &PreviewVideo::drawRecPicForCh);
    }
    if (channel) {
        // A node that goes while bound takes its entries along; its key must not match a later node.
        connect(channel, &QObject::destroyed, this, [this] { removePreviewVideoEverywhere(this); });
        connect(channel, &zqchanneldata::videoState, this, &PreviewVideo::videoLostForVideoScreen,
                Qt::UniqueConnection);
        connect(channel, &zqchanneldata::switchAlarmStatus, this, &PreviewVideo::drawRecPicForCh,
                Qt::UniqueConnection);
    }
}

void PreviewVideo::setChannel(zqchanneldata *channel)
{
    if (!channel)
        return;
    DeviceIteminfo *device = channel->getDevItem();
    // A window is listed under the one channel it shows.
    if (m_channel && m_channel != channel)
        removeChannelPreviewVideo(ch(), this);
    connectDevice(device);
    connectChannel(channel);
    m_channel = channel;
    m_recordChannel = channel;
    m_channelNo = int(channel->m_channelNo);
    m_device = device;
    m_sdkKind = device ? device->getSdkType() : 4;
    m_adapter = device ? device->m_conn : QSharedPointer<devBase>();
    if (device && device->paramWrap() && device->paramWrap()->isChnMainStreamOnly(m_channelNo))
        channel->m_streamType = StreamMain;
    addChannelPreviewVideo(channel, this);
}

void PreviewVideo::bindChannel(zqchanneldata *channel)
{
    if (!channel)
        return;
    DeviceIteminfo *device = channel->getDevItem();
    if (m_device != device) {
        if (m_device)
            disconnect(dev(), &DeviceIteminfo::DevLogout, this, nullptr);
        if (device)
            connect(device, &DeviceIteminfo::DevLogout, this, &PreviewVideo::stopPopStream, Qt::UniqueConnection);
    }
    m_channel = channel;
    m_recordChannel = channel;
    m_channelNo = int(channel->m_channelNo);
    m_device = device;
    m_sdkKind = device ? device->getSdkType() : 4;
    m_adapter = device ? device->m_conn : QSharedPointer<devBase>();
}

void PreviewVideo::setVideoScreen(zqvideoscreen *grid)
{
    m_grid = grid;
    if (m_iconStrip && grid)
        m_iconStrip->setIconsHidden(grid->statusIconsOff());
}

bool PreviewVideo::gridIconsOff() const { return m_grid && grid()->statusIconsOff(); }
bool PreviewVideo::gridHidden() const { return m_grid && grid()->isHidden(); }
int PreviewVideo::gridType() const { return m_grid ? grid()->gridType() : 0; }
bool PreviewVideo::inQuentaGrid() const { return quenta() && m_grid && !grid()->statusIconsOff(); }

// ---------------------------------------------------------------- starting

void PreviewVideo::startPreview(bool asynchronous)
{
    zqdevparamwrap *wrap = m_device ? dev()->paramWrap() : nullptr;
    if (!m_channel || !m_device || !wrap || !m_adapter || m_playing || g_appClosing.load())
        return;
    m_iconFlags.storeRelease(0);
    setChannelPreviewState(2);
    m_pictureRendered = false;

    QJsonObject request{{QStringLiteral("channel"), m_channelNo}};
    QString streamName;
    if (wrap->isZeroChannel(m_channelNo)) {
        streamName = QStringLiteral("zero stream");
        request.insert(QStringLiteral("channel"), int(dev()->m_channelNum) - 1);
    } else if (gridType() == 1) {
        streamName = zqdevparamwrap::streamTypeName(StreamMain);
    } else {
        int wanted = m_useStoredStreamType ? m_streamType : int(ch()->m_streamType);
        if (wanted < 0)
            wanted = StreamSub;
        streamName = zqdevparamwrap::streamTypeName(wrap->getValidStreamType(m_channelNo, wanted) ? StreamSub
                                                                                                   : StreamMain);
        m_useStoredStreamType = false;
    }
    request.insert(QStringLiteral("stream type"), streamName);
    request.insert(QStringLiteral("auto connect"), wrap->isChnAutoConnect(m_channelNo));
    const QByteArray json = QJsonDocument(request).toJson(QJsonDocument::Compact);
    ch()->m_streamType = streamName == QLatin1String("main stream") ? StreamMain : StreamSub;
    m_streamType = int(ch()->m_streamType);

    // A relayed preview of the maker's time-limited devices ends after the limit; the cloud's minutes are
    // bounded so that no answer overflows the timer.
    const int minutes = qMin(dev()->getCloudValue(), std::numeric_limits<int>::max() / kMinuteMs);
    m_timeLimit = minutes < 1 ? kDefaultTimeLimitMs : minutes * kMinuteMs;
    const QString id = dev()->m_p2pId;
    bool limited = false;
    for (const char *code : kLimitedPlatforms)
        limited = limited || dev()->m_equipmentType == QLatin1String(code);
    limited = limited || (id.startsWith(QLatin1String("TNV"), Qt::CaseInsensitive) && id.size() <= kTnvIdMaxLength);
    if (dev()->m_nConnStatus == DeviceIteminfo::StateRelay && !zqClientConfig::customerFlagSet(kRelayLimitExemptFlag)
        && limited)
        startTimeLimit();

    auto state = QSharedPointer<PreviewPlayState>::create();
    state->owner = this;
    m_playState = state;
    m_showPlaceholder = true;
    m_stopReason = StopNone;
    m_portrait = false;
    auto *relay = new previewEventRelay(this);
    state->relay = relay;

    const bool drawCb = inQuentaGrid();
    const QList<QImage> icons = quenta() ? pictures().status : pictures().stream;
    zqdevthread *thread = asynchronous ? workThread() : nullptr;
    void *self = this;
    // Opens the session and uploads the icons into it, on the work thread or here; only copies are captured.
    auto open = [state, adapter = m_adapter, json, window = static_cast<void *>(m_renderSurface), drawCb, icons, relay,
                 self](QList<qint64> *ids) {
        devPlayRequest r;
        r.receiver = relay;
        r.user = self;
        r.json = json.constData();
        r.window = window;
        r.drawCallback = drawCb ? &PreviewVideo::drawCallback : nullptr;
        void *handle = adapter->startPreview(r);
        if (handle) {
            state->handle = handle;
            *ids = adapter->uploadPictureFromMemory(handle, icons);
        } else {
            state->startFailed = true;
        }
        state->startDone = true;
        return handle;
    };
    if (thread) {
        state->asynchronous = true;
        const quint64 serial = liveSerial();
        thread->postWork(
            [state, open, self, serial]() {
                if (state->stopping.load()) {
                    state->startDone = true;
                    return false;
                }
                QList<qint64> ids;
                void *handle = open(&ids);
                QMetaObject::invokeMethod(qApp, [state, self, serial, ids, handle] {
                    auto *w = static_cast<PreviewVideo *>(self);
                    if (PreviewVideoBase::isAlive(w, serial))
                        w->startDone(state, handle != nullptr, ids);
                }, Qt::QueuedConnection);
                return handle != nullptr;
            },
            QSharedPointer<tnconRef>::create());
    } else {
        QList<qint64> ids;
        void *handle = open(&ids);
        setToolTip(QString());
        (quenta() ? m_statusPictureIds : m_streamPictureIds) = ids;
        if (handle)
            for (int type : ch()->alarmTypes())
                updateAlarmStatus(type, true);
        emit openMACPreview(ch());
    }

    m_fisheyeOn = false;
    m_playing = true;
    m_keepStreamType = false;
    m_renderSurface->update();
    m_startTime = QDateTime::currentDateTime();
    updateStreamIcon();
    drawRecPicForCh();
    qInfo() << "PreviewVideo::startPreview streamParam:" << json;
    update();
    drawAlarmPic();
    if (!thread && !state->handle.load())
        reportNoSession();
    else if (!thread)
        emit previewOpened(true);
}

void PreviewVideo::startDone(const QSharedPointer<PreviewPlayState> &state, bool ok, const QList<qint64> &ids)
{
    if (state != m_playState)
        return;
    if (!ok) {
        reportNoSession();
        return;
    }
    (quenta() ? m_statusPictureIds : m_streamPictureIds) = ids;
    if (m_channel)
        for (int type : ch()->alarmTypes())
            updateAlarmStatus(type, true);
    emit previewOpened(true);
}

// A window without a player session would otherwise stay "playing" over nothing.
void PreviewVideo::reportNoSession()
{
    qWarning() << "PreviewVideo::startPreview no session ch:" << m_channelNo;
    m_keepStreamType = true;
    closePreview(true, false);
    m_stopReason = StopNoSession;
    update();
    emit previewOpened(false);
    emit videoStatusChanged();
}

void PreviewVideo::reopenPreview()
{
    if (!m_channel || !m_device || !m_adapter || openHandle())
        return;
    zqdevparamwrap *wrap = dev()->paramWrap();
    int type = zqClientConfig::customerFlagSet(106) ? StreamMain : StreamSub;
    if (wrap)
        type = wrap->getValidStreamType(m_channelNo, type);
    m_streamType = type;
    const QJsonObject request{{QStringLiteral("channel"), m_channelNo},
                              {QStringLiteral("stream type"), zqdevparamwrap::streamTypeName(type)},
                              {QStringLiteral("auto connect"), wrap ? wrap->isChnAutoConnect(m_channelNo) : true}};
    const QByteArray json = QJsonDocument(request).toJson(QJsonDocument::Compact);
    ch()->m_streamType = m_streamType;
    m_portrait = false;
    if (m_playState)
        stopSession(m_playState, m_adapter, m_playState->relay);
    auto state = QSharedPointer<PreviewPlayState>::create();
    state->owner = this;
    auto *relay = new previewEventRelay(this);
    state->relay = relay;
    m_playState = state;
    devPlayRequest r;
    r.receiver = relay;
    r.user = this;
    r.json = json.constData();
    r.window = m_renderSurface;
    r.drawCallback = &PreviewVideo::drawCallback;
    state->handle = m_adapter->startPreview(r);
    state->startDone = true;
    m_showPlaceholder = true;
    m_playing = true;
    m_keepStreamType = false;
    m_renderSurface->update();
    if (!state->handle.load())
        reportNoSession();
}

// ---------------------------------------------------------------- closing

void PreviewVideo::closePreview(bool pause, bool keepChannelState)
{
    if (m_renderSurface) {
        if (!pause)
            m_renderSurface->setVideoLoss(false);
        m_pictureRendered = false;
    }
    m_iconStrip->hideAllIcons();

    if (m_recording)
        startOrStopRecord();
    if (m_channelTalk)
        closeCHTalk(true);
    if (m_speakerIntercom || m_speakerBroadcast)
        closeSpeakerTalk();
    if (m_zoom)
        switchZoom();
    if (m_regionFocus)
        setRegionFocusMode(false);
    resetSoundFlag();
    m_showPlaceholder = false;

    bool stateSet = false;
    if (m_playState) {
        const QSharedPointer<PreviewPlayState> state = m_playState;
        const bool wasPlaying = m_playing;
        m_playing = false;
        state->stateCode = PreviewPlayState::kStateStopIssued;
        state->stopping = 1;
        zqdevthread *thread = state->asynchronous ? workThread() : nullptr;
        QObject *relay = state->relay;
        state->relay = nullptr;
        if (thread) {
            QSharedPointer<devBase> adapter = m_adapter;
            thread->postWork([state, adapter, relay]() {
                stopSession(state, adapter, relay);
                return true;
            }, QSharedPointer<tnconRef>::create());
        } else {
            m_renderSurface->hide();
            stopSession(state, m_adapter, relay);
        }
        m_streamPictureIds.clear();
        m_statusPictureIds.clear();
        m_playState.reset();
        m_timeLimitTimer->stop();
        if (!m_keepStreamType)
            m_streamType = StreamNone;
        if (wasPlaying) {
            if (!keepChannelState) {
                setChStateForStop(pause);
                stateSet = true;
            }
            qInfo() << "PreviewVideo::closePreview close video ch:" << m_channelNo << "pause:" << pause;
        }
        update();
    }
    m_playing = false;
    m_renderSurface->hide();

    if (g_loginMode == 1 && !keepChannelState && !stateSet && m_channel) {
        setChStateForStop(pause);
        stateSet = true;
    }
    if (!pause && m_channel) {
        if (!stateSet && !keepChannelState)
            setChStateForStop(false);
        disconnect(ch(), &zqchanneldata::videoState, this, &PreviewVideo::videoLostForVideoScreen);
        removeChannelPreviewVideo(ch(), this);
        disconnect(ch(), &QObject::destroyed, this, nullptr);
        m_channel = nullptr;
        // An unbound window keeps no adapter alive past its device's logout.
        m_adapter.reset();
        m_sdkKind = 4;
        m_stopReason = StopFull;
        emit SendClearChannelInfoSig();
    }
    update();
}

void PreviewVideo::stopPreview()
{
    m_iconFlags.storeRelease(0);
    closePreview(false, false);
}

void PreviewVideo::stopPreviewKeepStream(bool keepChannelState)
{
    m_keepStreamType = true;
    closePreview(true, keepChannelState);
}

void PreviewVideo::stopStream(qulonglong deviceId, int channel)
{
    if (!m_device || qulonglong(dev()->m_id) != deviceId || (channel != -1 && channel != m_channelNo))
        return;
    if (PreviewVideoFrame *f = frame())
        f->stopVideo(true);
    else
        stopPreview();
}

void PreviewVideo::stopPopStream(qulonglong deviceId, int channel)
{
    if (!m_device || qulonglong(dev()->m_id) != deviceId || (channel != -1 && channel != m_channelNo))
        return;
    stopAndClear();
}

void PreviewVideo::stopAndClear()
{
    m_renderSurface->hide();
    m_renderSurface->setVideoLoss(false);
    if (m_recording)
        startOrStopRecord();
    if (m_zoom)
        switchZoom();
    resetSoundFlag();
    if (m_playState) {
        const QSharedPointer<PreviewPlayState> state = m_playState;
        m_playing = false;
        if (void *handle = openHandle())
            m_adapter->setDrawCallback(handle, nullptr, nullptr);
        state->stopping = 1;
        QObject *relay = state->relay;
        state->relay = nullptr;
        stopSession(state, m_adapter, relay);
        m_playState.reset();
    }
    m_playing = false;
    m_channel = nullptr;
    m_adapter.reset();
    update();
}

void PreviewVideo::setRenderVisible(bool show)
{
    if (show && m_sdkKind == 0)
        return;
    m_showPlaceholder = !show;
    m_renderSurface->setVisible(show);
}

void PreviewVideo::setChStateForStop(bool pause)
{
    int state = pause ? 3 : 0;
    if (m_device && dev()->m_connIcon == 0) {
        const int chState = dev()->getChnStateValue(m_channelNo);
        qInfo() << "setChStateForStop11:" << dev()->m_name << "ch:" << m_channelNo << "devStatus:" << 0
                << "bpause:" << pause << "chStatus:" << chState;
        zqdevparamwrap *wrap = dev()->paramWrap();
        if (chState == 6)
            state = 6;
        else if (wrap && !wrap->isChnLiveViewRight(m_channelNo))
            state = 1;
    }
    setChannelPreviewState(state);
}

void PreviewVideo::setChannelPreviewState(int state)
{
    if (m_channel)
        ch()->setPreviewState(state, true, viewType());
}

// ---------------------------------------------------------------- status events

void PreviewVideo::customEvent(QEvent *event)
{
    if (handleTalkEvent(event) || handleZeroChannelEvent(event))
        return;
    if (event->type() != QEvent::Type(zqEventType::kPreview)) {
        zqclientbasewidget::customEvent(event);
        return;
    }
    if (m_stopReason == StopFull)
        return;
    auto *e = static_cast<QDevDataEvent *>(event);
    const QByteArray text = e->bytes();
    qInfo() << "PreviewVideo prv stat:" << text.left(kStatusLogLimit);
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    const QString status = object.value(QStringLiteral("status")).toString();
    if (status.contains(QLatin1String("frame_info")))
        frameInfo(status);
    handleStatus(status);
}

void PreviewVideo::frameInfo(const QString &status)
{
    const QJsonObject info = QJsonDocument::fromJson(status.toUtf8()).object().value(QStringLiteral("frame_info")).toObject();
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    qInfo() << "PreviewVideo curwidth:" << width << "curheight:" << height;
    if (width < height) {
        m_portrait = true;
        applyProportionMode(m_zoom ? ProportionFullWindow : ProportionPicture);
    } else {
        m_portrait = false;
        update();
    }
}

void PreviewVideo::handleStatus(const QString &status)
{
    qInfo() << "PreviewVideo preview:" << status.left(kStatusLogLimit) << "ch:" << m_channelNo;
    auto pauseFor = [this](int reason) {
        if (!m_frame)
            return;
        m_stopReason = reason;
        videoLostForVideoScreen(true);
    };
    if (status == QLatin1String("max preivew number")) {
        pauseFor(StopMaxPreview);
    } else if (status == QLatin1String("max_num")) {
        pauseFor(StopMaxNum);
    } else if (status == QLatin1String("render picture")) {
        if (!openHandle())
            return;
        m_pictureRendered = true;
        m_renderSurface->show();
        m_showPlaceholder = false;
        if (m_device && m_channel && m_playing)
            updatePrivacyMask();
        m_iconStrip->refreshIcons(width(), height(), int(m_iconFlags.loadAcquire()));
        emit videoStatusChanged();
    } else if (status == QLatin1String("not enough bandwidth")) {
        pauseFor(StopBandwidth);
    } else if (status == QLatin1String("no authority") || status == QLatin1String("no_permission")) {
        pauseFor(StopNoAuthority);
    } else if (status == QLatin1String("open stream failed") && m_channel) {
        zqdevparamwrap *wrap = m_device ? dev()->paramWrap() : nullptr;
        if (!wrap || !wrap->isChnAutoConnect(m_channelNo))
            pauseFor(StopOpenFailed);
    } else if (status == QLatin1String("create decoder failed")) {
        // Only this window's decoder failed; the others play on.
        qWarning() << "PreviewVideo Create decoder failed ch:" << m_channelNo;
        if (m_sdkKind == 0)
            sdkwrapper_clear_flag(0);
        m_keepStreamType = true;
        closePreview(true, false);
        m_stopReason = StopDecoder;
        update();
    } else if (status == QLatin1String("4k frame")) {
        if (PreviewVideoFrame *f = frame())
            emit f->switchCh4kResolutionreq();
    } else if (status == QLatin1String("device playback")) {
        if (m_streamType == StreamMain)
            switchStreamType(StreamSub);
        else
            pauseFor(StopDevicePlayback);
    } else if (status == QLatin1String("fisheye frame")) {
        if (m_channel) {
            const int mode = ch()->m_previewFishEyeMode;
            ch()->setPreviewFishEyeMode(mode);
            m_fisheyeOn = mode != kFisheyeNone;
            if (void *handle = openHandle())
                qInfo() << "fisheye mode :" << mode << "ret" << m_adapter->setFisheyeMode(handle, 0, mode);
        }
    } else if (status == QLatin1String("relay mode")) {
        if (!m_timeLimitTimer->isActive())
            startTimeLimit();
    } else if (status == QLatin1String("p2p mode")) {
        m_timeLimitTimer->stop();
    } else if (status == QLatin1String("device reset")) {
        if (void *handle = openHandle())
            m_adapter->playReset(handle, 0);
    }
}

void PreviewVideo::recvpreviewmsg(uchar message)
{
    if (message == 2)
        if (void *handle = openHandle())
            m_adapter->playReset(handle, 0);
}

void PreviewVideo::setTimeLimitSpeed(int factor) { g_timeLimitSpeed = qMax(1, factor); }

void PreviewVideo::startTimeLimit() { m_timeLimitTimer->start(qMax(1, m_timeLimit / g_timeLimitSpeed)); }

void PreviewVideo::onTimeLimit()
{
    if (!openHandle())
        return;
    zqclientmsgpopup::getInstance()->showMessage(getLangText(kTimeLimitText));
    if (PreviewVideoFrame *f = frame())
        f->stopVideo(true, false);
    else
        stopPreview();
}

void PreviewVideo::videoLostForVideoScreen(bool lost)
{
    auto pause = [this] {
        m_keepStreamType = true;
        closePreview(true, false);
    };
    auto restart = [this](bool asynchronous) {
        startPreview(asynchronous);
        if (m_grid && grid()->isHidden()) {
            m_keepStreamType = true;
            closePreview(true, true);
            m_useStoredStreamType = true;
        } else if (isHidden()) {
            m_keepStreamType = true;
            closePreview(true, true);
        }
    };
    if (g_loginMode == 1 && m_device) {
        if (!lost && m_renderSurface) {
            qInfo() << "simple online start dev:" << dev()->m_name << "ch:" << m_channelNo;
            m_renderSurface->setVideoLoss(false);
            restart(true);
        } else if (lost && m_playing) {
            qInfo() << "simple offline stop dev:" << dev()->m_name << "ch:" << m_channelNo;
            pause();
        }
        return;
    }
    if (!lost) {
        if (m_device && m_renderSurface) {
            qInfo() << "online start dev:" << dev()->m_name << "ch:" << m_channelNo;
            m_renderSurface->setVideoLoss(false);
            restart(objectName() != QLatin1String("VehicleManage_Preview"));
        }
        return;
    }
    if (m_device && m_channelNo >= int(dev()->m_analogNum))
        m_renderSurface->setVideoLoss(true);
    qInfo() << "offline stop dev:" << (m_device ? dev()->m_name : QString()) << "ch:" << m_channelNo;
    pause();
}

void PreviewVideo::markStarted(const QDateTime &when, bool pictureShown)
{
    m_startTime = when;
    m_playing = true;
    m_pictureRendered = pictureShown;
    m_stopReason = StopNone;
}

void PreviewVideo::writeDebugRecord(const char *kind, const QString &text)
{
    qDebug() << "PreviewVideo" << kind << text << "ch:" << m_channelNo;
}

