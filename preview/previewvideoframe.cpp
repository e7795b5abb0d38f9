#include "previewvideoframe.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "ipspeakermanager.h"
#include "previewvideo.h"
#include "previewvideoregistry.h"
#include "simpplayback.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqcontrolbarmanager.h"
#include "zqdevparamwrap.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"
#include "zqvideoscreen.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QStyle>
#include <QSvgRenderer>

#include <cstring>

const char *const PreviewVideoFrame::kDragFormat = "preview-video-drag";
constexpr int PreviewVideoFrame::kInstantMinutes[];

namespace {

constexpr qint64 kMinuteMs = 60000;
constexpr int kDragIconHeight = 20;
const QPoint kDragHotSpot(20, 13);
// Preview states of a channel.
constexpr int kStateOffline = 0;
constexpr int kStateOnline = 1;
constexpr int kStatePlaying = 2;
constexpr int kStateOfflinePlaced = 3;
constexpr int kStateAlarm = 4;
constexpr int kStateSleeping = 6;

// GUI thread only, like the windows.
QList<PreviewVideoFrame *> &frames()
{
    static QList<PreviewVideoFrame *> list;
    return list;
}

QPointer<simpPlayback> &overlay()
{
    static QPointer<simpPlayback> o;
    return o;
}

PreviewVideoFrame::PreviewLogWriter &logWriter()
{
    static PreviewVideoFrame::PreviewLogWriter writer = nullptr;
    return writer;
}

// A missing rights object denies, except for the administrator's session.
bool granted(bool (zqCurUserRight::*check)(const zqchanneldata *) const, const zqchanneldata *channel)
{
    if (const zqCurUserRight *rights = zqCurrentUser::rights())
        return (rights->*check)(channel);
    return zqCurrentUser::isAdministrator();
}

bool deviceServes(const zqchanneldata *channel)
{
    const DeviceIteminfo *device = channel->getDevItem();
    if (!device || !device->isOnline())
        return false;
    const int state = device->getChnStateValue(int(channel->m_channelNo));
    return state != zqdevparamwrap::ChStateOffline && state != zqdevparamwrap::ChStateDeviceOffline;
}

void popup(int text) { zqclientmsgpopup::getInstance()->showMessage(getLangText(text)); }

// The overlay goes, and the wall of the window it belonged to forgets it, so that the channel may play live again.
void endOverlay()
{
    simpPlayback *o = overlay();
    if (!o)
        return;
    auto *owner = qobject_cast<PreviewVideoFrame *>(o->owner());
    if (owner) {
        owner->setOverlaySoundWasOn(false);
        // The window stays stopped with its channel; it shows its own surface again, not an empty frame.
        owner->video()->show();
        if (auto *wall = qobject_cast<zqvideoscreen *>(owner->wall()))
            if (wall->instantPlaybackChannel() == o->channel())
                wall->setInstantPlaybackChannel(nullptr);
    }
    overlay() = nullptr;
    o->stopPlay();
    delete o;
}

QPixmap dragPixmap()
{
    QSvgRenderer svg(getSvgPath(QStringLiteral("model/ch_online")));
    const QSize base = svg.isValid() ? svg.defaultSize() : QSize(kDragIconHeight, kDragIconHeight);
    const int width = base.height() > 0 ? base.width() * kDragIconHeight / base.height() : kDragIconHeight;
    QPixmap pixmap(qMax(width, 1), kDragIconHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}

} // namespace

PreviewVideoFrame::PreviewVideoFrame(QWidget *wall, int type)
    : zqclientbaseframe(wall)
    , m_viewType(viewTypeOf(type))
    , m_wall(wall)
{
    frames().append(this);
    setAcceptDrops(true);
    setProperty("selected", false);
    m_video = new PreviewVideo(this, this);
    // A window whose state changed may free a speaker or a talk that held back an interrupted broadcast.
    connect(m_video, &PreviewVideo::videoStatusChanged, this, [this] {
        emit videoStatusChanged();
        ipspeakerOfflineTaskManager::getInstance()->replayNextTask();
    });
    connect(m_video, &PreviewVideo::ChNStalkStatusChanged, this, &PreviewVideoFrame::ChNStalkStatusChangedreq);
    if (zqvideoscreen *w = videoWall()) {
        connect(m_video, &PreviewVideo::stopAllPreview, w, &zqvideoscreen::stopAllPreviewClicked);
        connect(m_video, &PreviewVideo::SendActivatePreviewSig, w, &zqvideoscreen::ActivatePreview);
        connect(m_video, &PreviewVideo::talkChangeSound, w, &zqvideoscreen::talkSound);
        connect(m_video, &PreviewVideo::openMACPreview, w, &zqvideoscreen::previewStart);
        connect(m_video, &PreviewVideo::SendRegionFocusStateSig, w, &zqvideoscreen::ChangeRegionFocusState);
        if (VideoControlBarManager *manager = w->controlBarManager())
            installEventFilter(manager);
    }
}

bool PreviewVideoFrame::rightGranted(bool (zqCurUserRight::*check)(const zqchanneldata *) const,
                                     const zqchanneldata *channel)
{
    return granted(check, channel);
}

PreviewVideoFrame::~PreviewVideoFrame()
{
    endOverlay();
    frames().removeOne(this);
    // The wall's bar may lie in this frame; it must outlive it.
    if (zqvideoscreen *w = videoWall())
        if (VideoControlBarManager *manager = w->controlBarManager())
            manager->releaseFrame(this);
}

int PreviewVideoFrame::viewTypeOf(int type)
{
    switch (type) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
    case 4:
        return type;
    default:
        return 0;
    }
}

zqchanneldata *PreviewVideoFrame::channel() const { return qobject_cast<zqchanneldata *>(m_channel.data()); }

void PreviewVideoFrame::setChannel(zqchanneldata *channel)
{
    m_channel = channel;
    m_channelReleased = false;
}

QList<PreviewVideoFrame *> PreviewVideoFrame::allFrames() { return frames(); }

zqvideoscreen *PreviewVideoFrame::videoWall() const { return qobject_cast<zqvideoscreen *>(m_wall.data()); }

void PreviewVideoFrame::stopRestoreTimer() const
{
    if (zqvideoscreen *w = videoWall())
        w->restoreTimer()->stop();
}

void PreviewVideoFrame::setPreviewLogWriter(PreviewLogWriter writer) { logWriter() = writer; }

void PreviewVideoFrame::writeLog(bool open)
{
    if (logWriter() && channel())
        logWriter()(channel(), open);
}

void PreviewVideoFrame::placeChild(QWidget *child) const
{
    child->setGeometry(1, 1, qMax(width() - 2, 0), qMax(height() - 2, 0));
}

void PreviewVideoFrame::releaseWindow(PreviewVideoFrame *frame)
{
    frame->writeLog(false);
    frame->m_channel = nullptr;
    frame->m_channelReleased = true;
    frame->m_video->stopPreview();
    emit frame->previewStoped(frame);
}

// ---------------------------------------------------------------- channels

void PreviewVideoFrame::playChannel(zqchanneldata *ch, bool show, bool async)
{
    if (!ch) {
        stopVideo(true);
        return;
    }
    if (m_video->channel() == ch && m_video->isPlaying()) {
        ch->setPreviewState(kStatePlaying, true, m_viewType);
        qDebug() << "opend vido ch:" << ch->getName();
        return;
    }
    stopRestoreTimer();
    if (m_video->channel() && channel())
        releaseWindow(this);
    // One channel plays in one window of a wall.
    if (zqvideoscreen *w = videoWall()) {
        for (PreviewVideo *other : getChannelPreviewVideos(ch)) {
            PreviewVideoFrame *f = other->frame();
            if (!PreviewVideoBase::isAlive(other) || !f || f == this || f->videoWall() != w)
                continue;
            f->stopRestoreTimer();
            if (other->channel() && f->channel())
                releaseWindow(f);
        }
    }
    m_video->setChannel(ch);
    setChannel(ch);
    if (show) {
        startVideo(async);
        placeChild(m_video);
        m_video->show();
    }
}

void PreviewVideoFrame::startVideo(bool async)
{
    zqchanneldata *ch = m_video->channel();
    if (!ch)
        return;
    int state = ch->getPreviewState(m_viewType);
    // A stop leaves state 0 (full) or 3 (pause) on a channel the device still serves; such a channel plays.
    if ((state == kStateOffline || state == kStateOfflinePlaced) && deviceServes(ch))
        state = kStateOnline;
    switch (state) {
    case kStateOnline:
    case kStatePlaying:
    case kStateAlarm:
    case kStateSleeping:
        if (zqvideoscreen *w = videoWall()) {
            if (w->instantPlaybackChannel() == ch) {
                popup(kInstantPlaybackOpenText);
                return;
            }
        }
        m_video->startPreview(async);
        m_video->setProportionMode(m_videoScale);
        writeLog(true);
        break;
    case kStateOffline:
        ch->setPreviewState(kStateOfflinePlaced, true, m_viewType);
        m_video->update();
        break;
    default:
        break;
    }
}

void PreviewVideoFrame::stopVideo(bool closeFully, bool second)
{
    Q_UNUSED(second)
    stopRestoreTimer();
    m_channelReleased = closeFully;
    // A window may run without a bound channel (the resource watch drives such windows).
    if (!(m_video->channel() && channel()) && !m_video->isPlaying())
        return;
    qInfo() << "PreviewVideoFrame::stopVideo full:" << closeFully << "ch:" << m_video->channelNumber();
    writeLog(false);
    if (closeFully) {
        m_channel = nullptr;
        m_video->stopPreview();
    } else {
        m_video->stopPreviewKeepStream(false);
    }
    emit previewStoped(this);
}

// ---------------------------------------------------------------- window operations

void PreviewVideoFrame::startCapture()
{
    if (!m_video->isPlaying())
        return;
    if (!granted(&zqCurUserRight::hasCaptureRight, m_video->channel())) {
        popup(kNoRightText);
        return;
    }
    m_video->startCapture();
}

bool PreviewVideoFrame::captureToFile(const QString &fileName)
{
    if (!m_video->isPlaying())
        return false;
    if (!granted(&zqCurUserRight::hasCaptureRight, m_video->channel())) {
        popup(kNoRightText);
        return false;
    }
    return m_video->capturePictureTo(fileName);
}

void PreviewVideoFrame::startOrStopRecord()
{
    if (!m_video->isPlaying())
        return;
    // Ending a recording needs no right: a refusal would leave it running.
    if (!m_video->isRecording() && !granted(&zqCurUserRight::hasRecordRight, m_video->channel())) {
        popup(kNoRightText);
        return;
    }
    m_video->startOrStopRecord();
}

void PreviewVideoFrame::setVolume(int volume)
{
    if (m_video->isPlaying())
        m_video->setVolume(volume);
}

void PreviewVideoFrame::setVideoScale(int mode)
{
    if (!m_video->isPlaying())
        return;
    m_video->setProportionMode(mode);
    m_videoScale = mode;
}

void PreviewVideoFrame::setSound(bool on)
{
    if (on)
        m_video->openSound();
    else
        m_video->closeSound();
}

void PreviewVideoFrame::setRegionFocus(bool on) { m_video->setRegionFocusMode(on); }

void PreviewVideoFrame::setBarGeometry(int offset, int height)
{
    m_barOffset = offset;
    m_barHeight = height;
}

void PreviewVideoFrame::showDeviceMontage() { m_video->openStitchingSetting(); }

void PreviewVideoFrame::addRecordTag()
{
    if (m_video->isPlaying())
        m_video->addTag();
}

// ---------------------------------------------------------------- style and geometry

void PreviewVideoFrame::updateStyleSheet(double s)
{
    const QString scale = QString::number(s);
    setStyleSheet(QStringLiteral("PreviewVideoFrame{background-color: %1;}")
                      .arg(ColorManager::getColorName(ColorManager::CN_VIEWSCREEN_BACKGROUND)) +
                  QStringLiteral("PreviewVideoFrame[selected=true]{border: %1px solid %2;}")
                      .arg(scale, ColorManager::getColorName(ColorManager::CN_THEME)) +
                  QStringLiteral("PreviewVideoFrame[selected=false]{border: %1px solid %2;}")
                      .arg(scale, ColorManager::getColorName(ColorManager::CN_VIEWSCREEN_BORDER_NORMAL)));
}

void PreviewVideoFrame::resizeEvent(QResizeEvent *event)
{
    zqclientbaseframe::resizeEvent(event);
    placeChild(m_video);
    if (simpPlayback *o = overlay())
        if (o->owner() == this)
            placeChild(o);
}

// ---------------------------------------------------------------- mouse and drag

void PreviewVideoFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressPos = event->pos();
    event->accept();
}

void PreviewVideoFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

bool PreviewVideoFrame::dragBlocked() const
{
    if (!channel() || m_video->isZooming() || m_video->is3DPositionOn() || m_video->isRegionFocusOn())
        return true;
    const zqvideoscreen *w = videoWall();
    return w && w->isTourRunning();
}

QMimeData *PreviewVideoFrame::dragData() const
{
    const quint64 serial = m_video->liveSerial();
    QByteArray bytes(int(sizeof serial), Qt::Uninitialized);
    std::memcpy(bytes.data(), &serial, sizeof serial);
    auto *data = new QMimeData;
    data->setData(QLatin1String(kDragFormat), bytes);
    return data;
}

PreviewVideoFrame *PreviewVideoFrame::resolveDrag(const QMimeData *data, QObject *source)
{
    // A drag of another process has no source object here.
    if (!data || !source)
        return nullptr;
    const QByteArray bytes = data->data(QLatin1String(kDragFormat));
    quint64 serial = 0;
    if (bytes.size() != int(sizeof serial))
        return nullptr;
    std::memcpy(&serial, bytes.constData(), sizeof serial);
    for (PreviewVideoFrame *f : frames())
        if (f == source && PreviewVideoBase::isAlive(f->m_video, serial))
            return f;
    return nullptr;
}

void PreviewVideoFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (dragBlocked())
        return;
    if (!(event->buttons() & Qt::LeftButton) || !m_dragArmed) {
        event->ignore();
        return;
    }
    if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData());
    drag->setPixmap(dragPixmap());
    drag->setHotSpot(kDragHotSpot);
    drag->exec(Qt::MoveAction);
    event->accept();
}

void PreviewVideoFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat)) || !resolveDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_dragHover = true;
}

void PreviewVideoFrame::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dragHover = false;
    zqclientbaseframe::dragLeaveEvent(event);
}

void PreviewVideoFrame::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) {
        event->ignore();
        return;
    }
    m_dragHover = false;
    PreviewVideoFrame *source = resolveDrag(event->mimeData(), event->source());
    if (!source) {
        event->ignore();
        return;
    }
    if (source != this)
        emit switchVideoFrame(source, this);
    event->accept();
}

// ---------------------------------------------------------------- instant playback

int PreviewVideoFrame::instantPlaybackMinutes(int index)
{
    const int count = int(sizeof kInstantMinutes / sizeof kInstantMinutes[0]);
    return index >= 0 && index < count ? kInstantMinutes[index] : kInstantMinutes[0];
}

void PreviewVideoFrame::openInstantPlayback()
{
    zqchanneldata *ch = channel();
    if (!ch)
        return;
    if (!granted(&zqCurUserRight::hasPlaybackRight, ch)) {
        popup(kNoPlaybackRightText);
        return;
    }
    stopVideo(false);
    const int minutes = instantPlaybackMinutes(getUserConfig()->value(QStringLiteral("GeneralConfig/fastplaybacktime"), 0).toInt());
    const qint64 end = QDateTime::currentMSecsSinceEpoch();
    const qint64 begin = end - minutes * kMinuteMs;
    endOverlay();
    m_video->hide();
    auto *o = new simpPlayback(this);
    overlay() = o;
    o->setScale(currentScale() > 0 ? currentScale() : 1.0);
    connect(o, &simpPlayback::restorePreviewSig, this, &PreviewVideoFrame::restorePreviewSlot, Qt::UniqueConnection);
    connect(o, &simpPlayback::selCurChannel, this, &PreviewVideoFrame::selCurChannel, Qt::UniqueConnection);
    if (!o->startPlay(this, ch, begin, end))
        qWarning() << "PreviewVideoFrame::openInstantPlayback no playback ch:" << ch->m_channelNo;
    placeChild(o);
    o->show();
    if (zqvideoscreen *w = videoWall())
        w->setInstantPlaybackChannel(ch);
}

void PreviewVideoFrame::restorePreviewSlot()
{
    if (simpPlayback *o = overlay()) {
        o->stopPlay();
        o->hide();
    }
    m_overlaySoundWasOn = false;
    if (zqvideoscreen *w = videoWall())
        w->setInstantPlaybackChannel(nullptr);
    if (zqchanneldata *ch = channel()) {
        m_video->setChannel(ch);
        placeChild(m_video);
        m_video->show();
        startVideo(true);
        m_video->setProportionMode(m_videoScale);
    }
    selCurChannel();
}

void PreviewVideoFrame::selCurChannel()
{
    if (zqvideoscreen *w = videoWall())
        w->setSelectedVideo(this);
}

void PreviewVideoFrame::videoStreamType(int type)
{
    zqvideoscreen *w = videoWall();
    if (w && w->selectedVideo() == this)
        emit w->changeCurStreamType(type);
}

simpPlayback *instantPlayback() { return overlay(); }

bool isInstantPlaybackShown(PreviewVideoFrame *w, bool onlyThis)
{
    simpPlayback *o = overlay();
    if (!o)
        return false;
    return o->isShownFlag() && (!onlyThis || o->owner() == w);
}

bool instantPlaybackSoundOn()
{
    simpPlayback *o = overlay();
    return o && o->isSoundOn();
}

void toggleInstantPlaybackSound()
{
    if (simpPlayback *o = overlay())
        o->OpenSoundOn();
}
