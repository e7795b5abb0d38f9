#include "zqclientswitchbtn.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqkitcommon.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QtMath>

zqclientswitchbtn::zqclientswitchbtn(QWidget *parent)
    : QFrame(parent)
{
    IWidgetBase::setBaseSize(26, 14);
    m_track[0] = ColorManager::getColorName(ColorManager::CN_THEME);
    m_track[1] = ColorManager::getColorName(ColorManager::CN_SWITCHBTN_OFF);
    m_track[2] = ColorManager::getColorName(ColorManager::CN_SWITCHBTN_ON_DISABLE);
    m_track[3] = ColorManager::getColorName(ColorManager::CN_SWITCHBTN_OFF_DISABLE);
    m_knobColours[0] = ColorManager::getColorName(ColorManager::CN_SWITCHBTN_DOT);
    m_knobColours[1] = ColorManager::getColorName(ColorManager::CN_SWITCHBTN_DOT_DISABLE);
    m_knob = new zqclientbaselabel(this);
    m_animation = new QPropertyAnimation(m_knob, "pos", this);
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    connect(m_animation, &QPropertyAnimation::finished, this, &zqclientswitchbtn::changeStatus);
    applyGeometry(1);
}

void zqclientswitchbtn::setBaseHeight(double height)
{
    m_baseHeight = height;
    m_knobDiameter = height - 4;
}

void zqclientswitchbtn::applyGeometry(double s)
{
    setFixedSize(int(s * baseWidth()), int(s * baseHeight()));
    const int d = int(s * m_knobDiameter);
    m_knob->setFixedSize(d, d);
    const int m = (height() - m_knob->height()) / 2;
    m_offPos = QPoint(m, m);
    m_onPos = QPoint(width() - m_knob->width() - m, m);
    m_knob->move(m_checked ? m_onPos : m_offPos);
    updateStyleSheet(s);
}

void zqclientswitchbtn::setScale(double s)
{
    m_scale = s;
    applyGeometry(s);
}

QString zqclientswitchbtn::trackColour(bool enabled) const
{
    return m_track[(m_checked ? 0 : 1) + (enabled ? 0 : 2)];
}

void zqclientswitchbtn::updateStyleSheet(double s)
{
    m_knob->setStyleSheet(QStringLiteral("QLabel{border-radius: %1px;border: 0px;background-color: %2;}QLabel:disabled{"
                                         "background-color: %3;}")
                              .arg(int(std::floor(m_knobDiameter * 0.5 * s)))
                              .arg(m_knobColours[0], m_knobColours[1]));
    setStyleSheet(QStringLiteral("border-radius: %1px;border: 0px;").arg(int(std::floor(baseHeight() * 0.5 * s))) +
                  QStringLiteral("background-color: %1").arg(trackColour(isEnabled())));
}

void zqclientswitchbtn::changeStatus()
{
    QString sheet = styleSheet();
    const int at = int(sheet.indexOf(QLatin1String("background-color")));
    if (at >= 0)
        sheet.truncate(at);
    setStyleSheet(sheet + QStringLiteral("background-color: %1").arg(trackColour(isEnabled())));
    emit statusChange(m_checked);
}

void zqclientswitchbtn::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    m_knob->move(checked ? m_onPos : m_offPos);
    changeStatus();
}

void zqclientswitchbtn::setEnabledStyle(bool enabled)
{
    QString sheet = styleSheet();
    const int at = int(sheet.indexOf(QLatin1String("background-color")));
    if (at >= 0)
        sheet.truncate(at);
    setStyleSheet(sheet + QStringLiteral("background-color: %1").arg(trackColour(enabled)));
    setEnabled(enabled);
}

void zqclientswitchbtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && isEnabled()) {
        if (m_animation->state() == QAbstractAnimation::Running)
            m_animation->stop();
        m_checked = !m_checked;
        m_animation->setStartValue(m_knob->pos());
        m_animation->setEndValue(m_checked ? m_onPos : m_offPos);
        m_animation->setDuration(kSlideMs);
        m_animation->start();
        emit clicked(m_checked);
    }
    QFrame::mouseReleaseEvent(event);
}
