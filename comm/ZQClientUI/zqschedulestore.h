#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One named week plan: seven days of 48 half-hours from Sunday, one byte per half hour, bit 0 set inside.
struct ScheduleItem
{
    static constexpr int kPlanBytes = 336;
    static constexpr int kDayBytes = 48;

    qint64 id = 0;
    QString name;
    QByteArray plan = QByteArray(kPlanBytes, '\0');
    bool checked = false;
};

// Where the schedule model keeps its schedules. Each request answers exactly once, later, on the thread
// that made it; a request never blocks its caller.
class zqschedulestore
{
public:
    virtual ~zqschedulestore() = default;

    virtual void loadSchedules(std::function<void(bool ok, const QList<ScheduleItem> &schedules)> done) = 0;
    virtual void insertSchedule(const ScheduleItem &item, std::function<void(bool ok, qint64 id)> done) = 0;
    virtual void modifySchedule(const ScheduleItem &item, std::function<void(bool ok)> done) = 0;
    // Answers with the ids whose rows are gone; a failed delete leaves its id out.
    virtual void removeSchedules(const QList<qint64> &ids, std::function<void(const QList<qint64> &removed)> done) = 0;
};
