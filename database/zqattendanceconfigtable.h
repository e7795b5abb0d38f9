#pragma once

#include "zqattendancerules.h"

#include <QList>
#include <QObject>
#include <QStringList>

class zqdatabase;

// The attendance rules on "base": basic rules, holidays and overtime levels held in memory (read on the GUI
// thread), leave types and attendance types read on demand. Every write of several rows is one transaction that
// leaves the tables as they were when any of its statements fails.
class zqattendanceconfigtable : public QObject
{
    Q_OBJECT
public:
    // Loads the basic rules, the holidays and the overtime levels; blocks on "base".
    explicit zqattendanceconfigtable(QObject *parent = nullptr);

    zqAttendanceBasicRules getBasicRules() const;
    // Queued; the cache takes the rules at once.
    void saveBasicRules(const zqAttendanceBasicRules &rules);
    QList<zqAttendanceHoliday> getHolidays() const;
    // Queued; the cache takes the list at once. The list is kept in ascending date order by its page.
    void saveHolidays(const QList<zqAttendanceHoliday> &holidays);
    // The holiday covering the date, or an empty one.
    zqAttendanceHoliday getHoliday(const QDate &date) const;
    zqOvertimeLevels getOvertimeSettings() const;
    // Blocking; the cache takes the levels only when they were stored.
    bool saveOvertimeSettings(const zqOvertimeLevels &levels);
    // Overtime hours on a date weighted by the levels' ratios.
    float calcOvertime(const QDate &date, float hours) const;

    // Blocking; false when the DELETE failed.
    bool clearLeaveSettings();
    // Queued.
    void addLeaveSetting(const QStringList &names);
    // Blocking; appends the stored names.
    void queryLeaveSettings(QStringList &names);
    // Blocking; false when the DELETE failed.
    bool clearAttendanceTypes();
    // Queued: every attendance type under its leave type, in key and list order.
    void addAttendanceType(const QMap<QString, QStringList> &types);
    // Blocking; appends each stored type to the list under its leave type.
    void queryAttendanceTypes(QMap<QString, QStringList> &types);
    // Blocking: the leave types and the attendance types replaced together, or not at all.
    bool replaceLeaveSettings(const QStringList &names, const QMap<QString, QStringList> &types);

    // Start-up schema check inside the transaction of "base": makes the rule tables an older file lacks and adds
    // the newer columns of TAttendanceBasicRules.
    static bool checkTable(zqdatabase *db);

private:
    zqAttendanceBasicRules m_rules;
    QList<zqAttendanceHoliday> m_holidays;
    zqOvertimeLevels m_levels;
};
