#pragma once

#include "zqschedulestore.h"

#include <QObject>

#include <memory>

// The schedules in the table TAlarmSchedule of the database connection "Alarm": every statement runs as a
// job on that connection's worker thread and its answer comes back to this object's thread as a posted
// event. A day plan is stored as a 64-bit number whose bit k is bit 0 of the day's byte k.
class zqalarmschedulestore : public QObject, public zqschedulestore
{
    Q_OBJECT
public:
    explicit zqalarmschedulestore(const QString &connection = QStringLiteral("Alarm"), QObject *parent = nullptr);
    ~zqalarmschedulestore() override;

    void loadSchedules(std::function<void(bool ok, const QList<ScheduleItem> &schedules)> done) override;
    void insertSchedule(const ScheduleItem &item, std::function<void(bool ok, qint64 id)> done) override;
    void modifySchedule(const ScheduleItem &item, std::function<void(bool ok)> done) override;
    void removeSchedules(const QList<qint64> &ids, std::function<void(const QList<qint64> &removed)> done) override;

    static quint64 encodeDay(const QByteArray &plan, int day);
    static void decodeDay(quint64 value, QByteArray &plan, int day);

    // Event number of the answers ("TAlarmSchedule" table job result).
    static constexpr int kResultEvent = 1063;

protected:
    void customEvent(QEvent *event) override;

private:
    struct Mailbox;
    void post(std::function<std::function<void()>(class zqdatabase *)> job);

    QString m_connection;
    std::shared_ptr<Mailbox> m_mailbox;
};
