#include "zqpersiancalendar.h"

#include "jalalidate.h"
#include "zqcalendarbutton.h"

namespace {

// Reverses the cells of every grid row, so that position 0 of the vector is the top-right cell.
void mirrorRows(QVector<zqcalendarButton *> &cells, int columns)
{
    for (int start = 0; start + columns <= cells.size(); start += columns)
        std::reverse(cells.begin() + start, cells.begin() + start + columns);
    for (int i = 0; i < cells.size(); ++i) {
        cells.at(i)->setIndex(i);
        cells.at(i)->setPersian(true);
    }
}

bool sameJalaliMonth(const JalaliDate &a, const JalaliDate &b) { return a.year() == b.year() && a.month() == b.month(); }

} // namespace

zqpersiancalendar::zqpersiancalendar(const QDate &selected, QWidget *parent)
    : zqbasecalendar(selected, parent)
{
    initWeekLabels();
    initConnections();
    mirrorCells();
    alignShownMonth();
    updateDays(m_shownMonth, true);
}

zqpersiancalendar::zqpersiancalendar(QWidget *parent)
    : zqpersiancalendar(QDate::currentDate(), parent)
{
}

void zqpersiancalendar::mirrorCells()
{
    mirrorRows(m_dayCells, 7);
    mirrorRows(m_monthCells, 4);
    mirrorRows(m_yearCells, 3);
}

void zqpersiancalendar::alignShownMonth()
{
    const QDate selected = selectedDate();
    if (!selected.isValid())
        return;
    const JalaliDate p = gregorianToJalali(selected);
    const int gap = ((m_shownMonth.month() - p.month()) % 12 + 12) % 12;
    if (gap != 3)
        m_shownMonth = m_shownMonth.addMonths(1);
}

void zqpersiancalendar::initWeekLabels()
{
    setWeekLabelTexts({QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("T"),
                       QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("S")});
}

void zqpersiancalendar::initConnections() { connectCommon(true); }

void zqpersiancalendar::setSelectedDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_selected = {date};
    m_shownMonth = QDate(date.year(), date.month(), 1);
    alignShownMonth();
    updateDays(date, false);
    emit dateChanged(date);
}

void zqpersiancalendar::setSelectedDates(const QList<QDate> &list)
{
    QList<QDate> dates;
    for (const QDate &d : list) {
        if (d.isValid())
            dates << d;
    }
    m_selected = dates;
    if (dates.isEmpty())
        return;
    const QDate first = dates.first();
    m_shownMonth = QDate(first.year(), first.month(), 1);
    alignShownMonth();
    updateDays(first, false);
    emit dateChanged(first);
}

void zqpersiancalendar::monthRange(QDate &first, QDate &last) const
{
    const JalaliDate p = gregorianToJalali(m_shownMonth);
    first = jalaliToGregorian(p.year(), p.month(), 1);
    last = jalaliToGregorian(p.year(), p.month(), p.daysInMonth());
}

void zqpersiancalendar::onMonthBtnClicked()
{
    setNavigationVisible(false, true);
    const int year = gregorianToJalali(m_shownMonth).year();
    const int gregorianYear = jalaliToGregorian(year, 1, 1).year();
    const QDate january(gregorianYear, 1, 1);
    for (int i = 0; i < m_monthCells.size(); ++i) {
        zqcalendarButton *cell = m_monthCells.at(i);
        cell->setDate(january.addMonths(i + 3));
        cell->setAssigned(true);
        cell->setState(zqcalendarButton::Weekday);
    }
    showPage(2);
}

void zqpersiancalendar::updateDays(const QDate &month, bool clearMarks)
{
    if (!month.isValid())
        return;
    if (clearMarks)
        clearDayMarks();
    const JalaliDate r = gregorianToJalali(month);
    setYearButtonText(QString::number(r.year()));
    setMonthButtonText(monthName(r.month()));
    for (zqcalendarButton *cell : qAsConst(m_dayCells))
        cell->setAssigned(false);

    const QDate selected = selectedDate();
    const JalaliDate first(r.year(), r.month(), 1);
    const int f = first.dayOfWeek();
    const int n = first.daysInMonth();
    auto place = [this](int index, const QDate &date, int state) {
        if (index < 0 || index >= kDayCells)
            return;
        zqcalendarButton *cell = m_dayCells.at(index);
        cell->setDate(date);
        cell->setState(state);
        cell->setAssigned(true);
    };

    if (selected.isValid() && sameJalaliMonth(gregorianToJalali(selected), first)) {
        for (const QDate &d : qAsConst(m_selected)) {
            const JalaliDate p = gregorianToJalali(d);
            if (sameJalaliMonth(p, first))
                place(f + p.day() - 1, d, zqcalendarButton::Selected);
        }
    }
    for (int t = 1; t <= n; ++t) {
        const int index = f + t - 1;
        if (index >= kDayCells || m_dayCells.at(index)->isAssigned())
            continue;
        const QDate d = jalaliToGregorian(r.year(), r.month(), t);
        place(index, d, d.dayOfWeek() == Qt::Friday ? zqcalendarButton::Weekend : zqcalendarButton::Weekday);
    }

    const JalaliDate previous = first.addMonths(-1);
    const int m = previous.daysInMonth();
    if (selected.isValid() && sameJalaliMonth(gregorianToJalali(selected), previous)) {
        for (const QDate &d : qAsConst(m_selected)) {
            const JalaliDate p = gregorianToJalali(d);
            if (sameJalaliMonth(p, previous) && f + p.day() - m - 1 >= 0)
                place(f + p.day() - m - 1, d, zqcalendarButton::Selected);
        }
    }
    for (int k = f - 1; k >= 0; --k) {
        zqcalendarButton *cell = m_dayCells.at(k);
        cell->setDate(jalaliToGregorian(previous.year(), previous.month(), m - (f - 1 - k)));
        if (!cell->isAssigned()) {
            cell->setState(zqcalendarButton::OtherMonth);
            cell->setAssigned(true);
        }
    }

    const JalaliDate next = first.addMonths(1);
    const int c = kDayCells - n - f;
    if (selected.isValid() && sameJalaliMonth(gregorianToJalali(selected), next)) {
        for (const QDate &d : qAsConst(m_selected)) {
            const JalaliDate p = gregorianToJalali(d);
            if (sameJalaliMonth(p, next) && p.day() <= c)
                place(n + f + p.day() - 1, d, zqcalendarButton::Selected);
        }
    }
    for (int t = 1; t <= c; ++t) {
        zqcalendarButton *cell = m_dayCells.at(n + f + t - 1);
        cell->setDate(jalaliToGregorian(next.year(), next.month(), t));
        if (!cell->isAssigned()) {
            cell->setState(zqcalendarButton::OtherMonth);
            cell->setAssigned(true);
        }
    }

    for (zqcalendarButton *cell : qAsConst(m_yearCells)) {
        cell->setState(zqcalendarButton::Weekday);
        cell->setAssigned(true);
    }
    for (zqcalendarButton *cell : qAsConst(m_monthCells)) {
        cell->setState(zqcalendarButton::Weekday);
        cell->setAssigned(true);
    }
    applyDateRange();
}

void zqpersiancalendar::markDay(const QDate &date)
{
    if (date < m_dayCells.first()->date() || date > m_dayCells.last()->date())
        return;
    QDate first, last;
    monthRange(first, last);
    for (zqcalendarButton *cell : qAsConst(m_dayCells)) {
        if (cell->date() != date || cell->state() == zqcalendarButton::OtherMonth)
            continue;
        if (cell->state() == zqcalendarButton::Selected && (date < first || date > last))
            continue;
        cell->setMarked(true);
        return;
    }
}
