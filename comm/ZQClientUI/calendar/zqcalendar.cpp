#include "zqcalendar.h"

#include "zqdateformat.h"
#include "zqnormalcalendar.h"
#include "zqpersiancalendar.h"

#include <QVBoxLayout>

zqcalendar::zqcalendar(const QDate &date, int, int, QWidget *parent)
    : zqclientbasewidget(parent)
{
    build(date);
}

zqcalendar::zqcalendar(QWidget *parent)
    : zqclientbasewidget(parent)
{
    build(QDate::currentDate());
}

void zqcalendar::build(const QDate &date)
{
    if (isPersianLanguage())
        m_calendar = new zqpersiancalendar(date, this);
    else
        m_calendar = new zqnormalcalendar(date, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_calendar);
    connect(m_calendar, &zqbasecalendar::dateChanged, this, &zqcalendar::dateChanged);
    connect(m_calendar, &zqbasecalendar::monthChanged, this, &zqcalendar::monthChanged);
}

bool zqcalendar::isPersian() const { return m_calendar->inherits("zqpersiancalendar"); }
QDate zqcalendar::shownMonth() const { return m_calendar->shownMonth(); }
void zqcalendar::getMonthRange(QDate &first, QDate &last) const { m_calendar->monthRange(first, last); }
void zqcalendar::setDateRange(const QDate &minimum, const QDate &maximum) { m_calendar->setDateRange(minimum, maximum); }
void zqcalendar::clearDayMarks() { m_calendar->clearDayMarks(); }
void zqcalendar::unmarkDay(const QDate &date) { m_calendar->unmarkDay(date); }
bool zqcalendar::isSelectedDateMarked() const { return m_calendar->isSelectedDateMarked(); }
bool zqcalendar::hasMarkedDay() const { return m_calendar->hasMarkedDay(); }
QDate zqcalendar::selectedDate() const { return m_calendar->selectedDate(); }
QList<QDate> zqcalendar::selectedDates() const { return m_calendar->selectedDates(); }
void zqcalendar::markDay(const QDate &date) { m_calendar->markDay(date); }
void zqcalendar::setSelectedDate(const QDate &date) { m_calendar->setSelectedDate(date); }
void zqcalendar::setSelectedDates(const QList<QDate> &dates) { m_calendar->setSelectedDates(dates); }
void zqcalendar::setScale(double scale) { m_calendar->setScale(scale); }
