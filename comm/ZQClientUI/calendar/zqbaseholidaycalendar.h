#pragma once

#include "zqclientbaseframe.h"

#include <QDate>

class QGridLayout;
class zqHolidayCalendarButton;
class zqclientbaselabel;
class zqclienttoolbutton;

// One holiday: its first day, its length in days and whether it comes back every year.
struct zqHoliday
{
    QString name;
    QDate start;
    int days = 1;
    bool repeatYearly = false;
};

// The month calendar of the holiday pages: a title with month and year arrows, a week header and 42 day
// cells that show the holiday covering each day. The current date moves within two limits.
class zqbaseholidaycalendar : public zqclientbaseframe
{
    Q_OBJECT
public:
    zqbaseholidaycalendar(const QDate &current, QWidget *parent = nullptr);

    QDate currentDate() const { return m_current; }
    void setDateLimits(const QDate &lower, const QDate &upper);
    QDate lowerLimit() const { return m_lower; }
    QDate upperLimit() const { return m_upper; }
    void setHolidays(const QList<zqHoliday> &holidays);
    QList<zqHoliday> holidays() const { return m_holidays; }
    QString getHolidayName(const QDate &date) const;
    const QList<zqHolidayCalendarButton *> &dayCells() const { return m_cells; }
    QString monthText() const;
    QString yearText() const;
    zqclientbaselabel *weekLabel(int column) const;

    static constexpr int kDayCells = 42;

    virtual void updateDays();

signals:
    void dateChanged(const QDate &date);

public slots:
    void currentDateChanged();

protected slots:
    virtual void ToPrevMonth();
    virtual void ToNextMonth();
    virtual void ToPrevYear();
    virtual void ToNextYear();

protected:
    virtual void initConnections() = 0;
    // Takes a candidate when it lies within the limits, then lays the month out again.
    bool moveTo(const QDate &candidate, bool forward);

    QDate m_current;
    int m_firstDayOfWeek = 7;
    QStringList m_monthNames;
    QList<zqHolidayCalendarButton *> m_cells;
    QDate m_lower;
    QDate m_upper;
    QList<zqHoliday> m_holidays;
    zqclientbaselabel *m_labelMonth = nullptr;
    zqclientbaselabel *m_labelYear = nullptr;
    zqclienttoolbutton *m_monthLeft = nullptr;
    zqclienttoolbutton *m_monthRight = nullptr;
    zqclienttoolbutton *m_yearLeft = nullptr;
    zqclienttoolbutton *m_yearRight = nullptr;
    QList<zqclientbaselabel *> m_weekLabels; // by grid column

private:
    void buildForm();

    QGridLayout *m_grid = nullptr;
};
