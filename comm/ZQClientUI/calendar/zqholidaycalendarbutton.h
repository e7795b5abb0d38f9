#pragma once

#include "zqclientbaseframe.h"

#include <QDate>

class JalaliDate;

// A day cell of the holiday calendars: the day number and, inside the cell, the name of the holiday that
// covers the day. Its look follows the dynamic property "status" (0 weekday, 1 weekend, 2 current date,
// 3 day of a neighbouring month).
class zqHolidayCalendarButton : public zqclientbaseframe
{
    Q_OBJECT
public:
    zqHolidayCalendarButton(int index, QWidget *parent = nullptr);
    ~zqHolidayCalendarButton() override;

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool isAssigned() const { return m_assigned; }
    void setAssigned(bool assigned) { m_assigned = assigned; }

    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    void setStatus(int status);
    int status() const { return m_status; }
    void setHolidayName(const QString &name);
    void clearHolidayName() { m_holidayName.clear(); }
    QString holidayName() const { return m_holidayName; }
    void setPersian(bool persian);
    bool isPersian() const { return m_persian != nullptr; }
    // The number the cell shows: the Persian day in Persian mode.
    int shownDay() const;
    // The look of each status, kept with the frame's own rule at every rebuild.
    void setStatusRules(const QString &rules);

    void updateStyleSheet(double scale) override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index = 0;
    bool m_assigned = false;
    int m_status = -1;
    QDate m_date;
    QString m_holidayName;
    QString m_statusRules;
    JalaliDate *m_persian = nullptr;
};
