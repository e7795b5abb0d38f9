#include "ptzpushbutton.h"

#include "zqclientmsgpopup.h"
#include "zqlanguagetable.h"

#include <QJsonArray>
#include <QtMath>

namespace {
constexpr int kNotSupportedTextId = 2514;
constexpr int kMessageSeconds = 6;
constexpr double kCentreRadius = 20;
constexpr double kRingInner = 46;
constexpr double kRingEdge = 6; // the outer rim does nothing
constexpr int kManyCommands = 5;

const char *const kCommands[] = {"",
                                 "Ptz_Cmd_Up",
                                 "Ptz_Cmd_UpRight",
                                 "Ptz_Cmd_Right",
                                 "Ptz_Cmd_DownRight",
                                 "Ptz_Cmd_CircleCenter",
                                 "Ptz_Cmd_Down",
                                 "Ptz_Cmd_DownLeft",
                                 "Ptz_Cmd_Left",
                                 "Ptz_Cmd_UpLeft"};
} // namespace

PTZPushButton::PTZPushButton(QWidget *parent)
    : zqPtzRoundControl(parent)
{
    setBaseSize(kBaseSide, kBaseSide);
    for (int zone = 1; zone <= 9; ++zone)
        supportedCommands.insert(QLatin1String(kCommands[zone]), true);
}

QString PTZPushButton::commandOf(int zone)
{
    return zone >= 1 && zone <= 9 ? QLatin1String(kCommands[zone]) : QString();
}

void PTZPushButton::setCenterLatched(bool latched)
{
    m_centerLatched = latched;
    showCell(latched ? kCentreZone : 0);
}

void PTZPushButton::setSupportedCommands(const QJsonArray &commands)
{
    supportedCommands.clear();
    for (const QJsonValue &value : commands)
        supportedCommands.insert(value.toString(), true);
}

int PTZPushButton::zoneAt(const QPointF &pos, const QSizeF &size, double scale)
{
    const double cx = size.width() / 2, cy = size.height() / 2;
    const double dx = pos.x() - cx, dy = pos.y() - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < kCentreRadius * scale)
        return kCentreZone;
    if (!(d > kRingInner * scale && d < size.width() / 2 - kRingEdge * scale))
        return 0;
    const double r = qAbs(dy) / d;
    const double a = std::sin(0.375), b = std::sin(1.125);
    const double x = pos.x(), y = pos.y();
    const bool diagonal = r > a && r < b;
    if (r < a && x > cx)
        return 3;
    if (diagonal && x > cx && y < cy)
        return 2;
    if (r > b && y < cy)
        return 1;
    if (diagonal && x < cx && y < cy)
        return 9;
    if (r < a && x < cx)
        return 8;
    if (diagonal && x < cx && y > cy)
        return 7;
    if (r > b && y > cy)
        return 6;
    if (diagonal && x > cx && y > cy)
        return 4;
    return 0;
}

void PTZPushButton::handlePointer(const QPointF &pos, bool pressed)
{
    const int zone = zoneAt(pos, size(), effectiveScale());
    const QString command = commandOf(zone);
    if (zone == 0 || !supportedCommands.contains(command)) {
        if (!pressed)
            stopHeldMove();
        if (!command.isEmpty() && (supportedCommands.size() > kManyCommands || zone == kCentreZone))
            zqclientmsgpopup::getInstance()->showMessage(getLangText(kNotSupportedTextId), false, 0, 0, kMessageSeconds);
        return;
    }
    if (zone == kCentreZone) {
        if (!pressed) {
            stopHeldMove();
            return;
        }
        stopHeldMove();
        m_centerLatched = !m_centerLatched;
        showCell(m_centerLatched ? kCentreZone : 0);
        emit posPtzCurise(kCentreZone, m_centerLatched, command);
        return;
    }
    m_centerLatched = false;
    showCell(pressed ? zone : 0);
    m_heldZone = pressed ? zone : 0;
    emit posPtzCurise(zone, pressed, command);
}

void PTZPushButton::stopHeldMove()
{
    if (!m_heldZone)
        return;
    const int zone = m_heldZone;
    m_heldZone = 0;
    showCell(m_centerLatched ? kCentreZone : 0);
    emit posPtzCurise(zone, false, commandOf(zone));
}
