#include "zqptzroundcontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

zqPtzRoundControl::zqPtzRoundControl(QWidget *parent)
    : zqclientbasewidget(parent)
{
}

void zqPtzRoundControl::setImage(const QString &imagePath, int cellSize)
{
    m_sprite.load(imagePath, cellSize);
    showCell(0);
}

void zqPtzRoundControl::showCell(int cell)
{
    m_shownCell = cell;
    setStyleSheet(m_sprite.styleSheet(cell));
    update();
}

void zqPtzRoundControl::setScale(double scale)
{
    if (qAbs(scale) <= 1e-12 || (m_scale != 0 && qFuzzyCompare(m_scale, scale)))
        return;
    m_scale = scale;
    if (baseHeight() != 0)
        setFixedHeight(qRound(baseHeight() * scale));
    if (baseWidth() != 0)
        setFixedWidth(qRound(baseWidth() * scale));
}

void zqPtzRoundControl::leaveEvent(QEvent *event)
{
    stopHeldMove();
    zqclientbasewidget::leaveEvent(event);
}

void zqPtzRoundControl::focusOutEvent(QFocusEvent *event)
{
    stopHeldMove();
    zqclientbasewidget::focusOutEvent(event);
}

void zqPtzRoundControl::hideEvent(QHideEvent *event)
{
    stopHeldMove();
    zqclientbasewidget::hideEvent(event);
}

void zqPtzRoundControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        stopHeldMove();
    zqclientbasewidget::changeEvent(event);
}

void zqPtzRoundControl::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    zqclientbasewidget::paintEvent(event);
}

void zqPtzRoundControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        handlePointer(event->localPos(), true);
    zqclientbasewidget::mousePressEvent(event);
}

void zqPtzRoundControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        handlePointer(event->localPos(), false);
    zqclientbasewidget::mouseReleaseEvent(event);
}
