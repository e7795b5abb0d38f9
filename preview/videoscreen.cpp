#include "videoscreen.h"

#include <QChildEvent>
#include <QPainter>

VideoScreen::VideoScreen(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoScreen::setNativeSurface(bool on) { m_native = on; }

void VideoScreen::setLogoShown(bool on) { m_logo = on; }

void VideoScreen::setVideoLoss(bool lost)
{
    if (m_videoLoss == lost)
        return;
    m_videoLoss = lost;
    update();
}

bool VideoScreen::customerPicturesLoaded() { return false; }

void VideoScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

// The player paints through a child surface; its paints are the pictures shown.
void VideoScreen::childEvent(QChildEvent *event)
{
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

bool VideoScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_framesShown;
    return QWidget::eventFilter(watched, event);
}
