#pragma once

#include "zqbasecalendar.h"

// The Persian month calendar: cells laid out right to left, numbered in the Persian calendar, weeks from
// Saturday with Friday as the weekend, arrows mirrored. The shown month is the Gregorian month whose day 1
// lies in the displayed Persian month.
class zqpersiancalendar : public zqbasecalendar
{
    Q_OBJECT
public:
    explicit zqpersiancalendar(const QDate &selected, QWidget *parent = nullptr);
    explicit zqpersiancalendar(QWidget *parent = nullptr);

    void setSelectedDate(const QDate &date) override;
    void setSelectedDates(const QList<QDate> &dates) override;
    void monthRange(QDate &first, QDate &last) const override;
    void markDay(const QDate &date) override;
    void updateDays(const QDate &month, bool clearMarks) override;

protected:
    void initWeekLabels() override;
    void initConnections() override;

private slots:
    void onMonthBtnClicked() override;

private:
    void mirrorCells();
    void alignShownMonth();
};
