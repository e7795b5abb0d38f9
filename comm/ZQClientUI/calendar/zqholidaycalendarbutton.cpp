#include "zqholidaycalendarbutton.h"

#include "ifontconfig.h"
#include "jalalidate.h"
#include "zqkitcommon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

zqHolidayCalendarButton::zqHolidayCalendarButton(int index, QWidget *parent)
    : zqclientbaseframe(parent)
    , m_index(index)
{
    setBaseSize(0, 0);
    setMinimumSize(36, 36);
    setBorderRadius(4);
}

zqHolidayCalendarButton::~zqHolidayCalendarButton() { delete m_persian; }

void zqHolidayCalendarButton::setStatusRules(const QString &rules)
{
    m_statusRules = rules;
    updateStyleSheet(currentScale());
}

void zqHolidayCalendarButton::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, frameStyleSheet(s) + m_statusRules);
}

void zqHolidayCalendarButton::setDate(const QDate &date)
{
    m_date = date;
    if (m_persian && date.isValid())
        *m_persian = gregorianToJalali(date);
    update();
}

void zqHolidayCalendarButton::setStatus(int status)
{
    if (status != m_status) {
        m_status = status;
        setProperty("status", status);
        style()->unpolish(this);
        style()->polish(this);
    }
    update();
}

void zqHolidayCalendarButton::setHolidayName(const QString &name)
{
    m_holidayName = name;
    update();
}

void zqHolidayCalendarButton::setPersian(bool persian)
{
    if (persian) {
        if (!m_persian)
            m_persian = new JalaliDate;
        if (m_date.isValid())
            *m_persian = gregorianToJalali(m_date);
    } else {
        delete m_persian;
        m_persian = nullptr;
    }
    update();
}

int zqHolidayCalendarButton::shownDay() const
{
    if (!m_date.isValid())
        return 0;
    return m_persian ? m_persian->day() : m_date.day();
}

void zqHolidayCalendarButton::paintEvent(QPaintEvent *event)
{
    zqclientbaseframe::paintEvent(event);
    if (!m_date.isValid())
        return;
    const double s = currentScale() > 0 ? currentScale() : 1.0;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QFont font = IFontConfig::getInstance()->getDefaultFont();
    font.setPixelSize(int(14 * s));
    painter.setFont(font);
    const QRect r = rect().adjusted(int(4 * s), int(2 * s), int(-4 * s), int(-2 * s));
    painter.drawText(r, Qt::AlignTop | Qt::AlignHCenter, QString::number(shownDay()));
    if (!m_holidayName.isEmpty()) {
        font.setPixelSize(int(11 * s));
        painter.setFont(font);
        const QString name = painter.fontMetrics().elidedText(m_holidayName, Qt::ElideRight, r.width());
        painter.drawText(r, Qt::AlignBottom | Qt::AlignHCenter, name);
    }
}

void zqHolidayCalendarButton::mouseReleaseEvent(QMouseEvent *event)
{
    zqclientbaseframe::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
}
