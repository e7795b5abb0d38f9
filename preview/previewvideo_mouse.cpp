#include "previewvideo.h"

// Before the device object, whose declaration of the kind folding it shares.
#include "devbase.h"
#include "deviceiteminfo.h"
#include "previewplaystate.h"
#include "videoscreen.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqdevparamwrap.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqplay.h"
#include "zqthemepath.h"
#include "zqvideoscreen.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QThread>
#include <QCursor>
#include <QDebug>
#include <QIcon>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kDragThreshold = 4;
constexpr int kClickGapMs = 300;
constexpr int kMinZoomSide = 10;
constexpr int kMinModeSide = 3;
constexpr int kFocusWidth = 704;
constexpr int kFocusHeight = 576;
constexpr int kRegionFocusCommand = 274;
constexpr int kRegionFocusTimeoutS = 60;
constexpr int kCpuText = 2956;
constexpr int kCpuAdviceText = 2953;
constexpr int kCursorSize = 32;

QAtomicInt &cpuPercent()
{
    static QAtomicInt percent(0);
    return percent;
}

QCursor themeCursor(const QString &name)
{
    const QPixmap pixmap = QIcon(getSvgPath(name)).pixmap(kCursorSize, kCursorSize);
    return pixmap.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pixmap, kCursorSize / 2, kCursorSize / 2);
}

} // namespace

void PreviewVideo::setCpuUsage(int percent) { cpuPercent().storeRelaxed(percent); }

int PreviewVideo::cpuUsage() { return cpuPercent().loadRelaxed(); }

// ---------------------------------------------------------------- pure forms

QString PreviewVideo::proportionName(int mode)
{
    switch (mode) {
    case ProportionFullWindow: return QStringLiteral("full window");
    case ProportionPicture: return QStringLiteral("picture proportion");
    case Proportion4x3: return QStringLiteral("4:3 proportion");
    case Proportion16x9: return QStringLiteral("16:9 proportion");
    default: return QString();
    }
}

bool PreviewVideo::zoomFractions(const QRect &zoom, int width, int height, float fractions[4])
{
    if (width <= 0 || height <= 0)
        return false;
    const float left = std::min(1.0f, float(zoom.left()) / float(width));
    const float top = std::min(1.0f, float(zoom.top()) / float(height));
    const float right = std::min(1.0f, float(zoom.right()) / float(width));
    const float bottom = std::min(1.0f, float(zoom.bottom()) / float(height));
    const bool outside = (left == 1 && right == 1 && (bottom == top || (bottom < 0 && top < 0)))
                         || (top == 1 && bottom == 1 && (right == left || (right < 0 && left < 0)))
                         || (left <= 0 && top <= 0 && right <= 0 && bottom <= 0);
    fractions[0] = left;
    fractions[1] = top;
    fractions[2] = right;
    fractions[3] = bottom;
    return !outside;
}

QRect PreviewVideo::composeZoom(const QRect &lastZoom, const QRect &selection, int width, int height)
{
    if (width <= 0 || height <= 0)
        return lastZoom;
    const double fx = double(lastZoom.width()) / width;
    const double fy = double(lastZoom.height()) / height;
    return QRect(int(selection.left() * fx + lastZoom.left()), int(selection.top() * fy + lastZoom.top()),
                 int(selection.width() * fx), int(selection.height() * fy));
}

QRect PreviewVideo::dragRect(const QPoint &s, const QPoint &e, int *direction)
{
    QPoint origin;
    int dir = 0;
    if (e.x() > s.x() && e.y() > s.y()) {
        origin = s;
        dir = 0;
    } else if (e.x() < s.x() && e.y() < s.y()) {
        origin = e;
        dir = 2;
    } else if (e.x() < s.x() && e.y() > s.y()) {
        origin = QPoint(e.x(), s.y());
        dir = 3;
    } else {
        origin = QPoint(s.x(), e.y());
        dir = 1;
    }
    if (direction)
        *direction = dir;
    return QRect(origin, QSize(std::abs(e.x() - s.x()), std::abs(e.y() - s.y())));
}

QJsonObject PreviewVideo::regionFocusInfo(const QRect &rect, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QJsonObject();
    const int x1 = rect.left() * kFocusWidth / width;
    const int x2 = rect.right() * kFocusWidth / width;
    const int y1 = rect.top() * kFocusHeight / height;
    const int y2 = rect.bottom() * kFocusHeight / height;
    return QJsonObject{{QStringLiteral("x1"), x1},
                       {QStringLiteral("x2"), x2},
                       {QStringLiteral("y1"), y1},
                       {QStringLiteral("y2"), y2},
                       {QStringLiteral("image_w"), std::abs(x2 - x1)},
                       {QStringLiteral("image_h"), std::abs(y2 - y1)}};
}

// ---------------------------------------------------------------- proportion and modes

void PreviewVideo::applyProportionMode(int mode)
{
    m_prevProportionMode = m_proportionMode;
    m_proportionMode = mode;
    if (void *handle = m_adapter ? openHandle() : nullptr) {
        const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("proportion"), proportionName(mode)}})
                                    .toJson(QJsonDocument::Compact);
        m_adapter->setVideoProportion(handle, json.constData());
    }
}

void PreviewVideo::setProportionMode(int mode)
{
    applyProportionMode(m_zoom ? ProportionFullWindow : m_portrait ? ProportionPicture : mode);
}

void PreviewVideo::setSurfaceCursor(const QString &icon)
{
    m_renderSurface->unsetCursor();
    if (icon.isEmpty())
        m_renderSurface->setCursor(Qt::ArrowCursor);
    else
        m_renderSurface->setCursor(themeCursor(icon));
}

// The callback serves every mode in a Quenta grid with icons; there it stays installed.
void PreviewVideo::installDrawCallback(bool on)
{
    void *handle = openHandle();
    if (!handle || inQuentaGrid())
        return;
    m_adapter->setDrawCallback(handle, on ? &PreviewVideo::drawCallback : nullptr, on ? this : nullptr);
}

void PreviewVideo::resetZoomView()
{
    if (void *handle = openHandle()) {
        const sdkwrapper_view_area whole{0.0f, 0.0f, 1.0f, 1.0f};
        m_adapter->adjustRenderFrameRect(handle, &whole);
    }
}

void PreviewVideo::switchZoom()
{
    if (!m_zoom) {
        setSurfaceCursor(QStringLiteral("preview/zoom_mouse_icon"));
        {
            QMutexLocker lock(&m_mutex);
            m_zoom = true;
        }
        m_lastZoomRect = QRect();
        m_prevProportionMode = m_proportionMode;
        applyProportionMode(ProportionFullWindow);
        installDrawCallback(true);
        return;
    }
    m_lastZoomRect = QRect();
    resetZoomView();
    {
        QMutexLocker lock(&m_mutex);
        m_zoom = false;
        m_selection = QRect();
    }
    if (!m_3dPosition && !m_regionFocus)
        setSurfaceCursor(QString());
    applyProportionMode(m_portrait ? ProportionPicture : m_prevProportionMode);
    installDrawCallback(false);
}

void PreviewVideo::set3DPositionMode(bool on)
{
    {
        QMutexLocker lock(&m_mutex);
        m_3dPosition = on;
    }
    if (on) {
        setSurfaceCursor(QStringLiteral("preview/3dptz_mouse_icon"));
        installDrawCallback(true);
    } else {
        if (!m_zoom && !m_regionFocus)
            setSurfaceCursor(QString());
        installDrawCallback(false);
    }
}

void PreviewVideo::setRegionFocusMode(bool on)
{
    {
        QMutexLocker lock(&m_mutex);
        m_regionFocus = on;
    }
    if (on) {
        setSurfaceCursor(QStringLiteral("preview/3dptz_mouse_icon"));
        if (m_adapter)
            installDrawCallback(true);
    } else {
        if (!m_zoom && !m_3dPosition)
            setSurfaceCursor(QString());
        if (m_adapter && !m_zoom)
            installDrawCallback(false);
    }
    emit SendRegionFocusStateSig(on);
}

void PreviewVideo::sendRegionFocus(const QRect &rect, int width, int height)
{
    DeviceIteminfo *device = dev();
    zqdevsessionengine *engine = DeviceIteminfo::sessionEngine();
    if (!openHandle() || !ch() || !device || !engine)
        return;
    const QJsonObject body{{QStringLiteral("version"), QStringLiteral("1.0")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("info"), regionFocusInfo(rect, width, height)},
                                        {QStringLiteral("channel"), device->getDefaultChnName(m_channelNo)}}}};
    engine->sendApi(*device, QStringLiteral("/API/PreviewChannel/RegionFocus/Set"), body, kRegionFocusCommand,
                    kRegionFocusTimeoutS);
}

void PreviewVideo::setFisheyeMode(int mode)
{
    if (ch())
        ch()->setPreviewFishEyeMode(mode);
    {
        QMutexLocker lock(&m_mutex);
        m_fisheyeOn = mode != kFisheyeNone;
    }
    if (void *handle = m_adapter ? openHandle() : nullptr)
        qInfo() << "fisheye mode :" << mode << "ret" << m_adapter->setFisheyeMode(handle, 0, mode);
}

bool PreviewVideo::switchStreamType(int type)
{
    if (type == m_streamType || !m_playing || !ch())
        return true;
    const bool soundWanted = m_soundWanted;
    zqdevparamwrap *wrap = dev() ? dev()->paramWrap() : nullptr;
    if (wrap && wrap->isZeroChannel(m_channelNo))
        return true;
    if (type == StreamMain && g_loginMode == kLocalLoginMode) {
        const int threshold = readUserConfigInt(zqClientConfig::instance()->cpuThreshold);
        if (threshold > 0 && cpuUsage() > threshold) {
            zqclientmsgpopup::getInstance()->showMessage(getLangText(kCpuText) + getLangText(kCpuAdviceText));
            return false;
        }
    }
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("stream type"),
                                                       zqdevparamwrap::streamTypeName(type)}})
                                .toJson(QJsonDocument::Compact);
    m_streamType = type;
    const PreviewVideoFrame *f = frame();
    if (grid() && f && f->property("selected").toBool())
        emit grid()->changeCurStreamType(type);
    if (void *handle = m_adapter ? openHandle() : nullptr)
        m_adapter->switchStreamType(handle, json.constData());
    if (soundWanted)
        openSound();
    updateStreamIcon();
    drawRecPicForCh();
    return true;
}

// ---------------------------------------------------------------- mouse

bool PreviewVideo::mouseModeActive() const { return m_zoom || m_3dPosition || m_fisheyeOn || m_regionFocus; }

bool PreviewVideo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_renderSurface)
        return PreviewVideoBase::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonPress && mouse)
        m_lastPress = mouse->pos();
    if (mouse && mouse->button() == Qt::RightButton
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
        return PreviewVideoBase::eventFilter(watched, event);
    if (type == QEvent::Show || type == QEvent::Hide)
        QMetaObject::invokeMethod(this, [this] { setStatusIconsOff(m_statusIconsOff); }, Qt::QueuedConnection);
    if (!mouseModeActive())
        return PreviewVideoBase::eventFilter(watched, event);
    if (m_fisheyeOn && m_adapter && openHandle())
        return fisheyeMouse(event);
    return rubberBandMouse(event);
}

bool PreviewVideo::fisheyeMouse(QEvent *event)
{
    QString flag;
    int delta = 0;
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragStart = m_dragEnd = mouse->pos();
        flag = QStringLiteral("mouse lbutton down");
        break;
    case QEvent::MouseButtonRelease:
        flag = QStringLiteral("mouse lbutton up");
        break;
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton)
            flag = QStringLiteral("mouse lbutton dbclick");
        else if (mouse->button() == Qt::RightButton)
            flag = QStringLiteral("mouse rbutton dbclick");
        break;
    case QEvent::MouseMove:
        m_dragEnd = mouse->pos();
        flag = QStringLiteral("mouse move");
        break;
    case QEvent::Wheel:
        delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        flag = QStringLiteral("mouse wheel");
        break;
    default:
        break;
    }
    if (!flag.isEmpty()) {
        QJsonObject control{{QStringLiteral("mouse x"), double(m_dragEnd.x()) / std::max(1, width())},
                            {QStringLiteral("mouse y"), double(m_dragEnd.y()) / std::max(1, height())},
                            {QStringLiteral("mouse flag"), flag}};
        if (event->type() == QEvent::Wheel)
            control.insert(QStringLiteral("mouse delta"), delta);
        const QByteArray json = QJsonDocument(control).toJson(QJsonDocument::Compact);
        qInfo() << "fisheye res:" << m_adapter->fisheyeMouseControl(openHandle(), json.constData());
    }
    return event->type() != QEvent::MouseButtonPress;
}

void PreviewVideo::modeAction(const QRect &rect)
{
    if (m_3dPosition)
        emit ptzBoundRect(rect, m_renderSurface->width(), m_renderSurface->height(), m_dragDirection);
    else if (m_regionFocus)
        sendRegionFocus(rect, m_renderSurface->width(), m_renderSurface->height());
}

bool PreviewVideo::rubberBandMouse(QEvent *event)
{
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    auto endDrag = [this] {
        QMutexLocker lock(&m_mutex);
        m_selection = QRect();
        m_mousePressed = false;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_mousePressed = true;
        m_dragStart = m_dragEnd = mouse->pos();
        return false;
    case QEvent::MouseMove: {
        if (!m_mousePressed)
            return false;
        const QPoint p = mouse->pos();
        if (std::abs(p.x() - m_dragStart.x()) < kDragThreshold || std::abs(p.y() - m_dragStart.y()) < kDragThreshold)
            return false;
        m_dragEnd = p;
        const QRect band = dragRect(m_dragStart, m_dragEnd, &m_dragDirection);
        {
            QMutexLocker lock(&m_mutex);
            m_selection = band;
        }
        m_renderSurface->update();
        return false;
    }
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }

    if (m_lastRelease.isValid() && m_lastRelease.elapsed() < kClickGapMs)
        m_dragEnd = m_dragStart;
    m_lastRelease.start();
    const int w = m_renderSurface->width();
    const int h = m_renderSurface->height();
    if (m_dragStart == m_dragEnd) {
        if (m_zoom) {
            endDrag();
            m_lastZoomRect = QRect();
            resetZoomView();
            return true;
        }
        modeAction(QRect(m_dragStart, QSize(0, 0)));
        endDrag();
        return false;
    }
    QRect selection;
    {
        QMutexLocker lock(&m_mutex);
        selection = m_selection.normalized();
    }
    if (!selection.isEmpty()) {
        const QRect kept = m_lastZoomRect;
        if (m_lastZoomRect.isEmpty()) {
            if (m_3dPosition || m_regionFocus) {
                if (selection.width() > kMinModeSide && selection.height() > kMinModeSide)
                    modeAction(selection);
                endDrag();
                return false;
            }
            m_lastZoomRect = selection;
        } else {
            m_lastZoomRect = composeZoom(kept, selection, w, h);
            if (m_lastZoomRect.width() < kMinZoomSide || m_lastZoomRect.height() < kMinZoomSide) {
                m_lastZoomRect = kept;
                endDrag();
                m_renderSurface->update();
                return false;
            }
        }
        float f[4];
        if (!zoomFractions(m_lastZoomRect, w, h, f)) {
            if (!kept.isEmpty())
                m_lastZoomRect = kept;
            endDrag();
            m_renderSurface->update();
            return false;
        }
        if (void *handle = openHandle()) {
            const sdkwrapper_view_area area{f[0], f[1], f[2], f[3]};
            m_adapter->adjustRenderFrameRect(handle, &area);
        }
    }
    endDrag();
    m_renderSurface->update();
    return false;
}

// The player's drawing side: only the flags and the band are read, under the mutex. The adapter hands over its
// own record, whose second pointer is the window given at installation.
void PreviewVideo::drawCallback(void *painter, int width, int height, void *user)
{
    Q_UNUSED(painter)
    auto *self = user ? static_cast<PreviewVideo *>(static_cast<void **>(user)[1]) : nullptr;
    if (!self || width <= 0 || height <= 0)
        return;
    // Our player draws on the GUI thread, where the registry may be read.
    if (QThread::currentThread() == qApp->thread() && !PreviewVideoBase::isAlive(self))
        return;
    QRect band;
    bool modes = false;
    {
        QMutexLocker lock(&self->m_mutex);
        modes = self->m_zoom || self->m_3dPosition || self->m_regionFocus;
        band = self->m_selection;
    }
    void *handle = self->openHandle();
    if (self->m_playing && modes && self->m_adapter && handle && !band.isEmpty()) {
        const ZQPlayRect shape{float(band.left()) / width, float(band.top()) / height, float(band.right()) / width,
                               float(band.bottom()) / height, 0, 0};
        self->m_adapter->drawRect(handle, devColor{1, 0, 0}, &shape, 1);
    }
    if (self->inQuentaGrid() && self->m_pictureRendered)
        QMetaObject::invokeMethod(self, [self] { self->updateChannelStateIcons(); }, Qt::QueuedConnection);
}
