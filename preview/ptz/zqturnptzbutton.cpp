#include "zqturnptzbutton.h"

#include <QTimer>
#include <QtMath>

namespace {
// 0.75 radian from the horizontal: up and down get about 94 degrees each, left and right about 86.
const double kSectorLimit = std::sin(0.75);
} // namespace

zqturnptzbutton::zqturnptzbutton(QWidget *parent)
    : zqPtzRoundControl(parent)
{
    repeatTimer = new QTimer(this);
    repeatTimer->setInterval(kRepeatMs);
    connect(repeatTimer, &QTimer::timeout, this,
            [this] { emit posPtzCurise(NewDirectionFlags(m_direction), true); });
}

int zqturnptzbutton::sectorAt(const QPointF &pos, const QSizeF &size, double scale)
{
    const double cx = size.width() / 2, cy = size.height() / 2;
    const double dx = qAbs(pos.x() - cx), dy = qAbs(pos.y() - cy);
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > kDeadRadius * scale && d < cx))
        return NewDirection_None;
    const double r = dy / d;
    if (r < kSectorLimit && pos.x() > cx)
        return NewDirection_Right;
    if (r > kSectorLimit && pos.y() < cy)
        return NewDirection_Up;
    if (r < kSectorLimit && pos.x() < cx)
        return NewDirection_Left;
    if (r > kSectorLimit && pos.y() > cy)
        return NewDirection_Down;
    return NewDirection_None;
}

bool zqturnptzbutton::isTurning() const { return repeatTimer->isActive(); }

void zqturnptzbutton::handlePointer(const QPointF &pos, bool pressed)
{
    const int sector = sectorAt(pos, size(), effectiveScale());
    if (sector == NewDirection_None) {
        if (!pressed)
            stopHeldMove();
        return;
    }
    m_direction = sector;
    if (pressed) {
        showCell(sector);
        if (!repeatTimer->isActive()) {
            emit posPtzCurise(NewDirectionFlags(sector), true);
            repeatTimer->start();
        }
        return;
    }
    showCell(0);
    repeatTimer->stop();
    emit posPtzCurise(NewDirectionFlags(sector), false);
}

void zqturnptzbutton::stopHeldMove()
{
    if (!repeatTimer->isActive())
        return;
    repeatTimer->stop();
    showCell(0);
    emit posPtzCurise(NewDirectionFlags(m_direction), false);
}
