#include "zqvideosurface.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QThread>

namespace zqplay {

namespace {

bool onGuiThread() { return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(); }

QColor argb(unsigned int color, unsigned int fallback) { return QColor::fromRgba(color ? color : fallback); }

} // namespace

VideoSurface::VideoSurface(const std::shared_ptr<FrameSink> &sink, QWidget *parent) : QWidget(parent), m_sink(sink)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->surface = this;
        m_sink->widgetSize = size();
        // An update posted to a surface deleted before it arrived is never answered: the new surface starts clear,
        // or the player would wait on it for ever and the window would not show another picture.
        m_sink->updatePending.store(false);
    }
    lower();
    show();
}

VideoSurface::~VideoSurface()
{
    std::lock_guard<std::mutex> lock(m_sink->mutex);
    if (m_sink->surface == this) {
        m_sink->surface = nullptr;
        m_sink->shown = false;
    }
}

int VideoSurface::updateEventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

bool VideoSurface::event(QEvent *event)
{
    if (event->type() == updateEventType()) {
        m_sink->updatePending.store(false);
        update();
        return true;
    }
    return QWidget::event(event);
}

bool VideoSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void VideoSurface::resizeEvent(QResizeEvent *) { exposureChanged(); }

void VideoSurface::showEvent(QShowEvent *) { exposureChanged(); }

void VideoSurface::hideEvent(QHideEvent *) { exposureChanged(); }

void VideoSurface::exposureChanged()
{
    std::function<void()> refresh;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->widgetSize = size();
        m_sink->shown = isVisible();
        if (m_sink->shown)
            refresh = m_sink->refresh;
    }
    if (refresh)
        refresh();
}

void VideoSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Copied under the lock and painted without it, so that the player thread never waits for a paint.
    QImage image;
    QSize pictureSize;
    QRect viewArea;
    int proportion;
    Overlays overlays;
    {
        FrameSink &s = *m_sink;
        std::lock_guard<std::mutex> lock(s.mutex);
        image = s.image;
        pictureSize = s.pictureSize;
        viewArea = s.viewArea;
        proportion = s.proportion;
        overlays = s.overlays;
    }
    if (pictureSize.isEmpty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QRect crop = viewArea.isEmpty() ? QRect(QPoint(0, 0), pictureSize) : viewArea;
    const QRect target = layoutRect(size(), crop.size(), proportion);
    if (target != rect()) {
        const QRegion bars = QRegion(rect()) - QRegion(target);
        for (const QRect &bar : bars)
            painter.fillRect(bar, Qt::black);
    }
    if (image.isNull())
        painter.fillRect(target, Qt::black);
    else if (image.size() == target.size())
        painter.drawImage(target.topLeft(), image);
    else
        painter.drawImage(target, image);
    {
        // Dropped under the lock: the player writes a pooled picture again once nobody else holds it.
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        image = QImage();
    }
    // Overlays are placed in fractions of the whole picture, then moved through the view area.
    const double sx = double(target.width()) / crop.width();
    const double sy = double(target.height()) / crop.height();
    const double pw = pictureSize.width();
    const double ph = pictureSize.height();
    auto map = [&](double fx, double fy) {
        return QPointF(target.left() + (fx * pw - crop.left()) * sx, target.top() + (fy * ph - crop.top()) * sy);
    };
    auto mapRect = [&](float l, float t, float r, float b) { return QRectF(map(l, t), map(r, b)).normalized(); };
    painter.setClipRect(target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ZQPlayRect &r : overlays.rects) {
        painter.setPen(QPen(argb(r.color, overlays.colors[ZQPLAY_SHAPE_RECT]),
                            r.lineWidth > 0 ? r.lineWidth : overlays.lineWidths[ZQPLAY_SHAPE_RECT]));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(mapRect(r.left, r.top, r.right, r.bottom));
    }
    for (const ZQPlayLine &l : overlays.lines) {
        painter.setPen(QPen(argb(l.color, overlays.colors[ZQPLAY_SHAPE_LINE]),
                            l.lineWidth > 0 ? l.lineWidth : overlays.lineWidths[ZQPLAY_SHAPE_LINE]));
        painter.drawLine(map(l.x1, l.y1), map(l.x2, l.y2));
    }
    for (const auto &entry : overlays.solids) {
        const ZQPlayRect &r = entry.second;
        painter.fillRect(mapRect(r.left, r.top, r.right, r.bottom), argb(r.color, overlays.colors[ZQPLAY_SHAPE_SOLID]));
    }
    for (const ZQPlayCircle &c : overlays.circles) {
        painter.setPen(QPen(argb(c.color, overlays.colors[ZQPLAY_SHAPE_CIRCLE]),
                            c.lineWidth > 0 ? c.lineWidth : overlays.lineWidths[ZQPLAY_SHAPE_CIRCLE]));
        painter.setBrush(Qt::NoBrush);
        const double radius = c.radius * pw * sx;
        painter.drawEllipse(map(c.centerX, c.centerY), radius, radius);
    }
    for (const auto &entry : overlays.pictures) {
        const OverlayPicture &p = entry.second;
        if (p.shown && !p.image.isNull())
            painter.drawImage(mapRect(float(p.area.left()), float(p.area.top()), float(p.area.right()), float(p.area.bottom())),
                              p.image);
    }
    for (const auto &entry : overlays.texts) {
        const ZQPlayText &t = entry.second;
        QFont font = painter.font();
        font.setPixelSize(t.pixelSize > 0 ? t.pixelSize : overlays.lineWidths[ZQPLAY_SHAPE_TEXT]);
        painter.setFont(font);
        painter.setPen(argb(t.color, overlays.colors[ZQPLAY_SHAPE_TEXT]));
        const QPointF at = map(t.x, t.y);
        painter.drawText(QRectF(at, QSizeF(width() - at.x(), height() - at.y())), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromUtf8(t.text, int(qstrnlen(t.text, sizeof t.text))));
    }
    painter.setClipping(false);
    m_sink->draw.call([&](const CallbackTarget<ZQPlayDrawCallback> &t) {
        if (t.callback)
            t.callback(&painter, width(), height(), t.user);
    });
}

QWidget *widgetFromHandle(void *handle)
{
    if (!handle)
        return nullptr;
    if (QWidget *w = QWidget::find(WId(reinterpret_cast<quintptr>(handle))))
        return w;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all)
        if (w == handle)
            return w;
    return nullptr;
}

namespace {

void attachOnGui(const std::shared_ptr<FrameSink> &sink, void *window)
{
    VideoSurface *old = nullptr;
    {
        std::lock_guard<std::mutex> lock(sink->mutex);
        old = sink->surface;
    }
    QWidget *parent = widgetFromHandle(window);
    if (old && old->parentWidget() == parent)
        return;
    delete old;
    if (parent)
        new VideoSurface(sink, parent);
}

} // namespace

void attachSink(const std::shared_ptr<FrameSink> &sink, void *window)
{
    if (!QCoreApplication::instance())
        return;
    if (onGuiThread()) {
        attachOnGui(sink, window);
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [sink, window] { attachOnGui(sink, window); },
                              Qt::QueuedConnection);
}

void detachSink(const std::shared_ptr<FrameSink> &sink)
{
    if (!QCoreApplication::instance())
        return;
    if (onGuiThread()) {
        attachOnGui(sink, nullptr);
        return;
    }
    std::lock_guard<std::mutex> lock(sink->mutex);
    if (sink->surface)
        sink->surface->deleteLater();
}

} // namespace zqplay
