#pragma once

#include "ptzdirection.h"
#include "zqptzroundcontrol.h"

class QTimer;

// The round four-way turn control of the cloud and consumer PTZ pages: a press on a sector of the outer ring starts
// a turn, repeated each second while held; it only reports moves.
class zqturnptzbutton : public zqPtzRoundControl
{
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 1000;
    static constexpr double kDeadRadius = 46; // 96-dpi pixels around the centre that do nothing

    explicit zqturnptzbutton(QWidget *parent = nullptr);

    // The sector under a point, 0 off the ring; scale is the window's scale factor.
    static int sectorAt(const QPointF &pos, const QSizeF &size, double scale);

    int direction() const { return m_direction; }
    bool isTurning() const;

signals:
    void posPtzCurise(NewDirectionFlags direction, bool start);

protected:
    void handlePointer(const QPointF &pos, bool pressed) override;
    void stopHeldMove() override;

private:
    QTimer *repeatTimer = nullptr;
    int m_direction = NewDirection_None;
};
