#pragma once

#include "zqbasecalendar.h"

// The Gregorian month calendar.
class zqnormalcalendar : public zqbasecalendar
{
    Q_OBJECT
public:
    explicit zqnormalcalendar(const QDate &selected, QWidget *parent = nullptr);
    explicit zqnormalcalendar(QWidget *parent = nullptr);

    void monthRange(QDate &first, QDate &last) const override;

protected:
    void initWeekLabels() override;
    void initConnections() override;
};
