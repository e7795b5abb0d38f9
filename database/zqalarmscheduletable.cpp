#include "zqalarmscheduletable.h"

#include "databasewrap.h"
#include "qdatabaseevent.h"

#include <QDebug>
#include <QPointer>
#include <QSqlQuery>

namespace {

const char *const kConnection = "Alarm";
const char *const kInsert = "INSERT INTO TAlarmSchedule(Name, SundayPlan, MondayPlan, TuesdayPlan, WednesdayPlan, "
                            "ThursdayPlan, FridayPlan, SaturdayPlan) VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kUpdate = "UPDATE TAlarmSchedule SET Name = ?, SundayPlan = ?, MondayPlan = ?, TuesdayPlan = ?, "
                            "WednesdayPlan = ?, ThursdayPlan = ?, FridayPlan = ?, SaturdayPlan = ?  WHERE ID = ?";

DataBaseWrap *alarmDb() { return DataBaseWrap::getDataBase(QLatin1String(kConnection)); }

QVariantList recordValues(const zqAlarmScheduleInfo &record)
{
    QVariantList values{record.name};
    // Plans use 48 bits, so the signed binding holds the same number.
    for (int day = 0; day < 7; ++day)
        values << qint64(zqalarmscheduletable::encodeDay(record.plan, day));
    return values;
}

// The built-in schedules, in the order that gives them the ids 1, 2 and 3: never, always, working days.
QList<zqAlarmScheduleInfo> builtInSchedules()
{
    zqAlarmScheduleInfo off;
    off.name = QStringLiteral("OFF");
    zqAlarmScheduleInfo always;
    always.name = QStringLiteral("7*24");
    always.plan.fill('\1');
    zqAlarmScheduleInfo workdays;
    workdays.name = QStringLiteral("5*24");
    for (int day = 1; day <= 5; ++day)
        workdays.plan.replace(day * zqAlarmScheduleInfo::kDayBytes, zqAlarmScheduleInfo::kDayBytes,
                              QByteArray(zqAlarmScheduleInfo::kDayBytes, '\1'));
    return {off, always, workdays};
}

void createTable(zqdatabase *db)
{
    if (!db->exec(QStringLiteral("SELECT count(*) from sqlite_master where type='table' and name='TAlarmSchedule'")) ||
        !db->getQuery().next())
        return;
    const int count = db->getQuery().value(0).toInt();
    qDebug() << "TAlarmSchedule exist:" << count;
    if (count != 0)
        return;
    if (!db->exec(QStringLiteral("CREATE TABLE TAlarmSchedule(ID             INTEGER  PRIMARY KEY   AUTOINCREMENT,"
                                 "Name           TEXT, SundayPlan     BIGINT, MondayPlan     BIGINT, TuesdayPlan    BIGINT, "
                                 "WednesdayPlan  BIGINT, ThursdayPlan   BIGINT, FridayPlan     BIGINT, "
                                 "SaturdayPlan   BIGINT);"))) {
        qDebug() << " Create Table Fail";
        return;
    }
    qDebug() << " Create Table Success";
    for (const zqAlarmScheduleInfo &record : builtInSchedules()) {
        if (!db->exec(QString::fromLatin1(kInsert), recordValues(record)))
            qDebug() << "sql errno:" << db->lastError();
    }
}

} // namespace

zqalarmscheduletable::zqalarmscheduletable(QObject *parent)
    : QObject(parent)
{
}

quint64 zqalarmscheduletable::encodeDay(const QByteArray &plan, int day)
{
    quint64 value = 0;
    for (int k = 0; k < zqAlarmScheduleInfo::kDayBytes; ++k) {
        const int index = day * zqAlarmScheduleInfo::kDayBytes + k;
        if (index < plan.size() && (quint8(plan.at(index)) & 1))
            value |= quint64(1) << k;
    }
    return value;
}

void zqalarmscheduletable::decodeDay(quint64 value, QByteArray &plan, int day)
{
    if (plan.size() < zqAlarmScheduleInfo::kPlanBytes)
        plan.resize(zqAlarmScheduleInfo::kPlanBytes);
    for (int k = 0; k < zqAlarmScheduleInfo::kDayBytes; ++k)
        plan[day * zqAlarmScheduleInfo::kDayBytes + k] = char((value >> k) & 1);
}

void zqalarmscheduletable::checkTable(QList<zqAlarmScheduleInfo *> *list, QObject *receiver)
{
    if (!list)
        return;
    QPointer<QObject> target(receiver);
    alarmDb()->postSql([list, target](zqdatabase *db) {
        // Without a connection the receiver still hears that nothing was read.
        if (db)
            createTable(db);
        const bool ok = db && db->exec(QStringLiteral("SELECT ID, Name, SundayPlan, MondayPlan, TuesdayPlan, WednesdayPlan, "
                                                "ThursdayPlan, FridayPlan, SaturdayPlan FROM TAlarmSchedule"));
        if (ok) {
            QSqlQuery &query = db->getQuery();
            while (query.next()) {
                auto *record = new zqAlarmScheduleInfo;
                record->id = query.value(0).toLongLong();
                record->name = query.value(1).toString();
                for (int day = 0; day < 7; ++day)
                    decodeDay(query.value(2 + day).toULongLong(), record->plan, day);
                list->append(record);
            }
        }
        postDataBaseEvent(kResultEvent, zqDbEvent::kQuery, ok, target);
    });
}

// A connection that is not open stores nothing, so the blocking calls report failure then.
bool zqalarmscheduletable::addSchedule(zqAlarmScheduleInfo &record)
{
    bool ok = false;
    const QVariantList values = recordValues(record);
    alarmDb()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QString::fromLatin1(kInsert), values);
        if (ok)
            record.id = db->lastInsertId();
        else if (db)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

bool zqalarmscheduletable::updateSchedule(const zqAlarmScheduleInfo &record)
{
    bool ok = false;
    QVariantList values = recordValues(record);
    values << record.id;
    alarmDb()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QString::fromLatin1(kUpdate), values);
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

bool zqalarmscheduletable::deleteSchedule(qint64 id)
{
    bool ok = false;
    alarmDb()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("DELETE FROM TAlarmSchedule WHERE ID = ?"), {id});
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}
