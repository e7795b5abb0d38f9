#include "zqpersianholidaycalendar.h"

#include "jalalidate.h"
#include "zqclientbaselabel.h"
#include "zqclienttoolbutton.h"
#include "zqholidaycalendarbutton.h"
#include "zqlanguagetable.h"

namespace {
// Left to right; read from the right the header runs Saturday to Friday.
const int kWeekTexts[7] = {1219, 1218, 1217, 1216, 1215, 1214, 1220};
} // namespace

zqpersianholidaycalendar::zqpersianholidaycalendar(const QDate &current, QWidget *parent)
    : zqbaseholidaycalendar(current, parent)
{
    initLabelsAndCells();
    initConnections();
    updateDays();
}

void zqpersianholidaycalendar::initLabelsAndCells()
{
    for (int c = 0; c < 7; ++c)
        m_weekLabels.at(c)->setText(getLangText(kWeekTexts[c]));
    QList<zqHolidayCalendarButton *> mirrored;
    for (int row = 0; row < 6; ++row) {
        for (int c = 6; c >= 0; --c)
            mirrored << m_cells.at(row * 7 + c);
    }
    m_cells = mirrored;
    for (int i = 0; i < m_cells.size(); ++i) {
        m_cells.at(i)->setIndex(i);
        m_cells.at(i)->setPersian(true);
    }
}

void zqpersianholidaycalendar::initConnections()
{
    connect(m_monthLeft, &QToolButton::clicked, this, [this] { ToNextMonth(); });
    connect(m_monthRight, &QToolButton::clicked, this, [this] { ToPrevMonth(); });
    connect(m_yearLeft, &QToolButton::clicked, this, [this] { ToNextYear(); });
    connect(m_yearRight, &QToolButton::clicked, this, [this] { ToPrevYear(); });
    for (zqHolidayCalendarButton *cell : qAsConst(m_cells))
        connect(cell, &zqHolidayCalendarButton::clicked, this, &zqbaseholidaycalendar::currentDateChanged);
}

void zqpersianholidaycalendar::moveMonths(int months)
{
    if (!m_current.isValid())
        return;
    const QDate candidate = gregorianToJalali(m_current).addMonths(months).toGregorian();
    moveTo(candidate, months > 0);
}

void zqpersianholidaycalendar::ToPrevMonth() { moveMonths(-1); }
void zqpersianholidaycalendar::ToNextMonth() { moveMonths(1); }
void zqpersianholidaycalendar::ToPrevYear() { moveMonths(-12); }
void zqpersianholidaycalendar::ToNextYear() { moveMonths(12); }

void zqpersianholidaycalendar::updateDays()
{
    if (!m_current.isValid())
        return;
    const JalaliDate p = gregorianToJalali(m_current);
    m_labelYear->setText(QString::number(p.year()));
    m_labelMonth->setText(m_monthNames.value(p.month() - 1));
    for (zqHolidayCalendarButton *cell : qAsConst(m_cells)) {
        cell->setAssigned(false);
        cell->clearHolidayName();
    }
    const JalaliDate first(p.year(), p.month(), 1);
    const int c = first.dayOfWeek();
    const int n = first.daysInMonth();
    auto cellAt = [this](int i) { return i >= 0 && i < kDayCells ? m_cells.at(i) : nullptr; };

    if (zqHolidayCalendarButton *cell = cellAt(c + p.day() - 1)) {
        cell->setDate(m_current);
        cell->setStatus(2);
        cell->setAssigned(true);
    }
    for (int t = 1; t <= n; ++t) {
        zqHolidayCalendarButton *cell = cellAt(c + t - 1);
        if (!cell || cell->isAssigned())
            continue;
        const QDate d = jalaliToGregorian(p.year(), p.month(), t);
        cell->setDate(d);
        cell->setStatus(d.dayOfWeek() == Qt::Friday ? 1 : 0);
        cell->setAssigned(true);
    }
    const JalaliDate previous = first.addMonths(-1);
    const int m = previous.daysInMonth();
    for (int k = c - 1; k >= 0; --k) {
        zqHolidayCalendarButton *cell = m_cells.at(k);
        cell->setDate(jalaliToGregorian(previous.year(), previous.month(), m - (c - 1 - k)));
        if (!cell->isAssigned()) {
            cell->setStatus(3);
            cell->setAssigned(true);
        }
    }
    const JalaliDate next = first.addMonths(1);
    for (int k = c + n, t = 1; k < kDayCells; ++k, ++t) {
        zqHolidayCalendarButton *cell = m_cells.at(k);
        cell->setDate(jalaliToGregorian(next.year(), next.month(), t));
        if (!cell->isAssigned())
            cell->setStatus(3);
    }
    for (int k = c; k < c + n && k < kDayCells; ++k) {
        const QString name = getHolidayName(m_cells.at(k)->date());
        if (!name.isEmpty())
            m_cells.at(k)->setHolidayName(name);
    }
    emit dateChanged(m_current);
}
