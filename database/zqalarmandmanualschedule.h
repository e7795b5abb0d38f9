#pragma once

#include <QList>
#include <QObject>

class zqLocalRecordPlan;
class zqdatabase;

// Table TAlarmAndManualSchedule on "Local": the channels whose local alarm or manual recordings were written
// on this computer. The table comes from the template; it has no uniqueness of its own.
class zqalarmandmanualschedule : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Blocking; false when the insert failed or the connection is not open.
    bool addSchedules(const zqLocalRecordPlan &plan);
    // Blocking: appends one new plan without parent per row, which the caller owns. A failed read leaves the
    // list as it was and gives false.
    bool querySchedules(QList<zqLocalRecordPlan *> &list);

    // Start-up check inside a job on "Local": the template's local-recording tables that a file written before
    // they joined the template lacks. False when one could not be made.
    static bool checkTable(zqdatabase *db);
};
