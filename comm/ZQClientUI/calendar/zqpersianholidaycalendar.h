#pragma once

#include "zqbaseholidaycalendar.h"

// The holiday calendar in the Persian calendar: right-to-left week from Saturday with Friday as the weekend,
// navigation by Persian months and years within the limits. Stored and emitted dates stay Gregorian.
class zqpersianholidaycalendar : public zqbaseholidaycalendar
{
    Q_OBJECT
public:
    zqpersianholidaycalendar(const QDate &current, QWidget *parent = nullptr);

    void updateDays() override;

private slots:
    void ToPrevMonth() override;
    void ToNextMonth() override;
    void ToPrevYear() override;
    void ToNextYear() override;

protected:
    void initConnections() override;

private:
    void initLabelsAndCells();
    void moveMonths(int months);
};
