#include "zqalarmschedulestore.h"

#include "databasewrap.h"
#include "zqkitcommon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char *const kDayColumns[7] = {"SundayPlan",   "MondayPlan", "TuesdayPlan", "WednesdayPlan",
                                    "ThursdayPlan", "FridayPlan", "SaturdayPlan"};

// The answer of one job, carried back to the store's thread.
class ScheduleResultEvent : public QEvent
{
public:
    explicit ScheduleResultEvent(std::function<void()> answer)
        : QEvent(QEvent::Type(zqalarmschedulestore::kResultEvent))
        , m_answer(std::move(answer))
    {
    }
    void run() const
    {
        if (m_answer)
            m_answer();
    }

private:
    std::function<void()> m_answer;
};

QSqlDatabase openedDatabase(zqdatabase *db)
{
    return db ? db->getDatabase() : QSqlDatabase();
}

void bindItem(QSqlQuery &query, const ScheduleItem &item)
{
    query.addBindValue(item.name);
    for (int day = 0; day < 7; ++day)
        query.addBindValue(zqalarmschedulestore::encodeDay(item.plan, day));
}

bool createTable(QSqlDatabase &db)
{
    QSqlQuery exists(db);
    if (!exists.exec(QStringLiteral("SELECT count(*) from sqlite_master where type='table' and name='TAlarmSchedule'")) ||
        !exists.next())
        return false;
    if (exists.value(0).toInt() > 0)
        return true;
    QSqlQuery create(db);
    if (!create.exec(QStringLiteral("CREATE TABLE TAlarmSchedule(ID INTEGER PRIMARY KEY AUTOINCREMENT,Name TEXT, SundayPlan BIGINT, "
                                    "MondayPlan BIGINT, TuesdayPlan BIGINT, WednesdayPlan BIGINT, ThursdayPlan BIGINT, "
                                    "FridayPlan BIGINT, SaturdayPlan BIGINT);"))) {
        kitLog("zqalarmschedulestore: cannot create TAlarmSchedule: %s\n", qPrintable(create.lastError().text()));
        return false;
    }
    // The built-in schedules: never, always, and working days.
    ScheduleItem off;
    off.name = QStringLiteral("OFF");
    ScheduleItem always;
    always.name = QStringLiteral("7*24");
    always.plan.fill('\1');
    ScheduleItem workdays;
    workdays.name = QStringLiteral("5*24");
    for (int day = 1; day <= 5; ++day)
        workdays.plan.replace(day * ScheduleItem::kDayBytes, ScheduleItem::kDayBytes, QByteArray(ScheduleItem::kDayBytes, '\1'));
    for (const ScheduleItem &item : {off, always, workdays}) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO TAlarmSchedule(Name, SundayPlan, MondayPlan, TuesdayPlan, WednesdayPlan, "
                                      "ThursdayPlan, FridayPlan, SaturdayPlan) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
        bindItem(insert, item);
        if (!insert.exec())
            return false;
    }
    return true;
}

} // namespace

// Shared with the jobs, so that a job finishing after the store is gone posts nothing.
struct zqalarmschedulestore::Mailbox
{
    QMutex mutex;
    QObject *target = nullptr;
};

zqalarmschedulestore::zqalarmschedulestore(const QString &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->target = this;
}

zqalarmschedulestore::~zqalarmschedulestore()
{
    QMutexLocker lock(&m_mailbox->mutex);
    m_mailbox->target = nullptr;
}

quint64 zqalarmschedulestore::encodeDay(const QByteArray &plan, int day)
{
    quint64 value = 0;
    for (int k = 0; k < ScheduleItem::kDayBytes; ++k) {
        const int index = day * ScheduleItem::kDayBytes + k;
        if (index < plan.size() && (quint8(plan.at(index)) & 1))
            value |= quint64(1) << k;
    }
    return value;
}

void zqalarmschedulestore::decodeDay(quint64 value, QByteArray &plan, int day)
{
    if (plan.size() < ScheduleItem::kPlanBytes)
        plan.resize(ScheduleItem::kPlanBytes);
    for (int k = 0; k < ScheduleItem::kDayBytes; ++k)
        plan[day * ScheduleItem::kDayBytes + k] = char((value >> k) & 1);
}

void zqalarmschedulestore::post(std::function<std::function<void()>(zqdatabase *)> job)
{
    const std::shared_ptr<Mailbox> mailbox = m_mailbox;
    DataBaseWrap::getDataBase(m_connection)->postSql([mailbox, job](zqdatabase *db) {
        std::function<void()> answer = job(db);
        QMutexLocker lock(&mailbox->mutex);
        if (mailbox->target)
            QCoreApplication::postEvent(mailbox->target, new ScheduleResultEvent(std::move(answer)));
    });
}

void zqalarmschedulestore::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(kResultEvent))
        static_cast<ScheduleResultEvent *>(event)->run();
}

void zqalarmschedulestore::loadSchedules(std::function<void(bool, const QList<ScheduleItem> &)> done)
{
    post([done](zqdatabase *db) -> std::function<void()> {
        QSqlDatabase sql = openedDatabase(db);
        QList<ScheduleItem> items;
        bool ok = sql.isOpen() && createTable(sql);
        if (ok) {
            QSqlQuery query(sql);
            ok = query.exec(QStringLiteral("SELECT ID, Name, SundayPlan, MondayPlan, TuesdayPlan, WednesdayPlan, ThursdayPlan, "
                                           "FridayPlan, SaturdayPlan FROM TAlarmSchedule"));
            while (ok && query.next()) {
                ScheduleItem item;
                item.id = query.value(0).toLongLong();
                item.name = query.value(1).toString();
                for (int day = 0; day < 7; ++day)
                    decodeDay(query.value(2 + day).toULongLong(), item.plan, day);
                items << item;
            }
        }
        return [done, ok, items] { done(ok, items); };
    });
}

void zqalarmschedulestore::insertSchedule(const ScheduleItem &item, std::function<void(bool, qint64)> done)
{
    post([item, done](zqdatabase *db) -> std::function<void()> {
        QSqlDatabase sql = openedDatabase(db);
        QSqlQuery query(sql);
        query.prepare(QStringLiteral("INSERT INTO TAlarmSchedule(Name, SundayPlan, MondayPlan, TuesdayPlan, WednesdayPlan, "
                                     "ThursdayPlan, FridayPlan, SaturdayPlan) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
        bindItem(query, item);
        const bool ok = sql.isOpen() && query.exec();
        if (!ok)
            kitLog("zqalarmschedulestore::insertSchedule failed: %s\n", qPrintable(query.lastError().text()));
        const qint64 id = ok ? query.lastInsertId().toLongLong() : 0;
        return [done, ok, id] { done(ok, id); };
    });
}

void zqalarmschedulestore::modifySchedule(const ScheduleItem &item, std::function<void(bool)> done)
{
    post([item, done](zqdatabase *db) -> std::function<void()> {
        QSqlDatabase sql = openedDatabase(db);
        QSqlQuery query(sql);
        query.prepare(QStringLiteral("UPDATE TAlarmSchedule SET Name = ?, SundayPlan = ?, MondayPlan = ?, TuesdayPlan = ?, "
                                     "WednesdayPlan = ?, ThursdayPlan = ?, FridayPlan = ?, SaturdayPlan = ? WHERE ID = ?"));
        bindItem(query, item);
        query.addBindValue(item.id);
        // An update that touched no row did not store the schedule either.
        const bool ok = sql.isOpen() && query.exec() && query.numRowsAffected() == 1;
        if (!ok)
            kitLog("zqalarmschedulestore::modifySchedule failed: %s\n", qPrintable(query.lastError().text()));
        return [done, ok] { done(ok); };
    });
}

void zqalarmschedulestore::removeSchedules(const QList<qint64> &ids, std::function<void(const QList<qint64> &)> done)
{
    post([ids, done](zqdatabase *db) -> std::function<void()> {
        QSqlDatabase sql = openedDatabase(db);
        QList<qint64> removed;
        for (qint64 id : ids) {
            QSqlQuery query(sql);
            query.prepare(QStringLiteral("DELETE FROM TAlarmSchedule WHERE ID = ?"));
            query.addBindValue(id);
            if (sql.isOpen() && query.exec())
                removed << id;
            else
                kitLog("zqalarmschedulestore::removeSchedules failed: %s\n", qPrintable(query.lastError().text()));
        }
        return [done, removed] { done(removed); };
    });
}
