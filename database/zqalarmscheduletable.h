#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

// One named week plan: seven days of 48 half-hours from Sunday, one byte per half hour, bit 0 set inside.
struct zqAlarmScheduleInfo
{
    static constexpr int kPlanBytes = 336;
    static constexpr int kDayBytes = 48;

    qint64 id = 0;
    QString name;
    QByteArray plan = QByteArray(kPlanBytes, '\0');
    bool checked = false; // selection mark on screen, never stored
};

// Table TAlarmSchedule on "Alarm": the named weekly schedules of the alarm linkage. A day plan is stored as
// a 64-bit number whose bit k is bit 0 of the day's byte k. Callers make one on the stack for each call.
class zqalarmscheduletable : public QObject
{
    Q_OBJECT
public:
    // Event number of the load result.
    static constexpr int kResultEvent = 1063;

    explicit zqalarmscheduletable(QObject *parent = nullptr);

    // Queued: creates the table with its built-in schedules when missing, appends one new record per row to
    // the list on the worker, then posts event 1063 (query) to the receiver. The list must outlive the job;
    // the caller reads it once the event has arrived and owns the records from then on.
    void checkTable(QList<zqAlarmScheduleInfo *> *list, QObject *receiver);
    // Blocking. The record's id becomes the new row's; false leaves it unchanged.
    bool addSchedule(zqAlarmScheduleInfo &record);
    // Blocking; false when the statement failed or the connection is not open. An id without a row is no
    // failure.
    bool updateSchedule(const zqAlarmScheduleInfo &record);
    bool deleteSchedule(qint64 id);

    static quint64 encodeDay(const QByteArray &plan, int day);
    static void decodeDay(quint64 value, QByteArray &plan, int day);
};
