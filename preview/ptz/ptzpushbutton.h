#pragma once

#include "zqptzroundcontrol.h"

#include <QMap>

class QJsonArray;

// The round direction disc of the PTZ panels: eight direction zones on a ring around a centre that latches an
// auto scan. It only reports zones pressed and released.
class PTZPushButton : public zqPtzRoundControl
{
    Q_OBJECT
public:
    static constexpr int kBaseSide = 144;
    static constexpr int kCentreZone = 5;

    explicit PTZPushButton(QWidget *parent = nullptr);

    void setCenterLatched(bool latched);
    void setSupportedCommands(const QJsonArray &commands);
    // The zone under a point, 0 for none; scale is the window's scale factor.
    static int zoneAt(const QPointF &pos, const QSizeF &size, double scale);
    static QString commandOf(int zone);

    bool centerLatched() const { return m_centerLatched; }
    int heldZone() const { return m_heldZone; }

signals:
    void posPtzCurise(int code, bool pressed, const QString &command);

protected:
    void handlePointer(const QPointF &pos, bool pressed) override;
    void stopHeldMove() override;

private:
    QMap<QString, bool> supportedCommands;
    bool m_centerLatched = false;
    int m_heldZone = 0; // the direction pressed and not yet stopped
};
