#include "zqfacepicwidget.h"

#include "zqthemepath.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

zqfacepicwidget::zqfacepicwidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    m_clickTimer = new QTimer(this);
    m_clickTimer->setSingleShot(true);
    m_clickTimer->setInterval(kDoubleClickWindowMs);
    connect(m_clickTimer, &QTimer::timeout, this, &zqfacepicwidget::playVideoReq);
    resetPlayIcon();
}

void zqfacepicwidget::resetPlayIcon()
{
    m_picture.load(getPngPath(QStringLiteral("playback/playeritem")));
    update();
}

void zqfacepicwidget::setHandCursor(bool on)
{
    m_playable = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void zqfacepicwidget::setPicFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    QPixmap picture;
    if (picture.load(path)) {
        m_picture = picture;
        update();
    }
}

void zqfacepicwidget::paintEvent(QPaintEvent *event)
{
    zqclientbasewidget::paintEvent(event);
    const double s = currentScale() > 0 ? currentScale() : 1.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4 * s, 4 * s);
    painter.setClipPath(clip);
    painter.drawPixmap(rect(), m_picture);
    if (m_playable) {
        painter.fillRect(rect(), QColor(0, 0, 0, 100));
        const int side = int(40 * s);
        const QRect mark((width() - side) / 2, (height() - side) / 2, side, side);
        painter.drawPixmap(mark, QPixmap(getPngPath(QStringLiteral("faceID/videoPlay"))));
    }
}

void zqfacepicwidget::mousePressEvent(QMouseEvent *event)
{
    if (m_playable && event->button() == Qt::LeftButton)
        m_clickTimer->start();
    zqclientbasewidget::mousePressEvent(event);
}

void zqfacepicwidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_clickTimer->stop();
    zqclientbasewidget::mouseDoubleClickEvent(event);
}
