#pragma once

#include "zqclientbasewidget.h"

#include <QDate>

class zqbasecalendar;

// The month calendar pages create: Persian while the language is Persian, Gregorian otherwise, chosen
// once when it is made. Every date it takes or gives is Gregorian.
class zqcalendar : public zqclientbasewidget
{
    Q_OBJECT
public:
    // The two numbers are accepted for the callers' sake and not used.
    zqcalendar(const QDate &date, int, int, QWidget *parent = nullptr);
    explicit zqcalendar(QWidget *parent = nullptr);

    zqbasecalendar *innerCalendar() const { return m_calendar; }
    bool isPersian() const;

    QDate shownMonth() const;
    void getMonthRange(QDate &first, QDate &last) const;
    void setDateRange(const QDate &minimum, const QDate &maximum);
    void clearDayMarks();
    void unmarkDay(const QDate &date);
    bool isSelectedDateMarked() const;
    bool hasMarkedDay() const;
    QDate selectedDate() const;
    QList<QDate> selectedDates() const;
    void markDay(const QDate &date);
    void setSelectedDate(const QDate &date);
    void setSelectedDates(const QList<QDate> &dates);

    void setScale(double scale) override;

signals:
    void dateChanged(const QDate &date);
    void monthChanged(const QDate &month);

private:
    void build(const QDate &date);

    zqbasecalendar *m_calendar = nullptr;
};
