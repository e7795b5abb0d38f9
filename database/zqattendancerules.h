#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QTime>

#include <array>
#include <memory>

// The one row of TAttendanceBasicRules.
struct zqAttendanceBasicRules
{
    qint32 weekendSettings = 0; // bit 0 Monday .. bit 6 Sunday
    qint32 restConfig = 0;      // bit n: rest period n is in use
    qint32 late = 0;            // minutes
    qint32 leaveEarly = 0;      // minutes
    qint32 noSignIn = 0;
    qint32 notSignedOut = 0;
    QTime onDutyTime;
    QTime offDutyTime;
    QTime signOutStart;         // window in which a sign-out counts
    QTime signOutEnd;
    QTime signInStart;          // window in which a sign-in counts
    QTime signInEnd;
    QString restTime;           // "hh:mm-hh:mm hh:mm-hh:mm hh:mm-hh:mm"
};

// One row of TAttendanceHolidaySetting.
struct zqAttendanceHoliday
{
    QString holiday;
    qint32 days = 0;
    qint32 holidayType = 0;     // not 0: the weekend overtime rule does not apply
    qint32 grade = 0;           // overtime level of every hour on the holiday; 0 for none
    QDate date;
    bool annualCycle = false;
};

// One row of TAttendanceOvertimeSetting.
struct zqOvertimeLevel
{
    bool levelState = false;
    std::array<QString, 7> days; // Monday first: the range of hours paid at this level, "from-to"
    double hourRatio = 0;
    // The number of the level that pays all weekend overtime, the same in every record; 0 for none.
    qint32 weekendLevel = 0;

    // Range text of a weekday, Monday 1 to Sunday 7.
    QString &day(int dayOfWeek) { return days[size_t(dayOfWeek - 1)]; }
    const QString &day(int dayOfWeek) const { return days[size_t(dayOfWeek - 1)]; }
};

// Overtime levels by level number; the pages and the cache share the records.
using zqOvertimeLevels = QMap<int, std::shared_ptr<zqOvertimeLevel>>;
