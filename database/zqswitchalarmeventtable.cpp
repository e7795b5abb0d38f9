#include "zqswitchalarmeventtable.h"

#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "zqdbtransaction.h"

#include <QDebug>
#include <QSqlQuery>

namespace {

const QString kTable = QStringLiteral("TSwitchAlarmEvent");

DataBaseWrap *alarmConnection() { return DataBaseWrap::getDataBase(QStringLiteral("Alarm")); }

bool createTable(zqdatabase *db)
{
    if (db->tableExists(kTable))
        return true;
    const bool ok = db->exec(QStringLiteral(
        "CREATE TABLE TSwitchAlarmEvent(ID             INTEGER  PRIMARY KEY   AUTOINCREMENT,DeviceID       INT     NOT "
        "NULL,Port           INT,  Time           TEXT, Source         TEXT, PortInfo       TEXT, EventContent   TEXT, "
        "Status         INT );"));
    qDebug() << "zqswitchalarmeventtable:" << (ok ? " Create Table Success" : " Create Table Fail");
    return ok;
}

struct StoredEvent
{
    quint64 deviceId;
    zqSwitchAlarmEvent event;
};

} // namespace

zqswitchalarmeventtable::~zqswitchalarmeventtable() = default;

void zqswitchalarmeventtable::checkTable()
{
    alarmConnection()->sendSql([](zqdatabase *db) {
        if (!db || !db->tableExists(kTable) || db->columnExists(kTable, QStringLiteral("Status")))
            return;
        if (db->upgrade(QStringLiteral("ALTER TABLE TSwitchAlarmEvent ADD Status INT")))
            db->upgrade(QStringLiteral("UPDATE TSwitchAlarmEvent SET Status = 0"));
    });
}

zqSwitchEventMap zqswitchalarmeventtable::queryEvents(const std::function<DeviceIteminfo *(quint64)> &findDevice)
{
    QList<StoredEvent> rows;
    alarmConnection()->sendSql([&rows](zqdatabase *db) {
        if (!db || !createTable(db))
            return;
        if (!db->exec(QStringLiteral(
                "SELECT DeviceID,Port,Time,Source,PortInfo,EventContent,Status  FROM TSwitchAlarmEvent")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            zqSwitchAlarmEvent event;
            event.port = query.value(1).toInt();
            event.time = query.value(2).toString();
            event.source = query.value(3).toString();
            event.portInfo = query.value(4).toString();
            event.eventContent = query.value(5).toString();
            event.status = query.value(6).toInt();
            rows.append({query.value(0).toULongLong(), event});
        }
    });
    // The save writes device by device, so consecutive rows of one device are its list.
    zqSwitchEventMap events;
    if (!findDevice)
        return events;
    DeviceIteminfo *current = nullptr;
    QList<zqSwitchAlarmEvent> group;
    for (const StoredEvent &row : qAsConst(rows)) {
        DeviceIteminfo *device = findDevice(row.deviceId);
        if (!device)
            continue;
        if (device != current && current) {
            events.insert(current, group);
            group.clear();
        }
        current = device;
        group.append(row.event);
    }
    if (current)
        events.insert(current, group);
    return events;
}

bool zqswitchalarmeventtable::addAlarmEvent(const zqSwitchEventMap &events)
{
    // The device records belong to the GUI thread: the job gets their ids.
    QList<StoredEvent> rows;
    for (auto it = events.cbegin(); it != events.cend(); ++it)
        for (const zqSwitchAlarmEvent &event : it.value())
            rows.append({quint64(it.key()->m_id), event});
    bool ok = false;
    alarmConnection()->sendSql([&rows, &ok](zqdatabase *db) {
        if (!db || !createTable(db))
            return;
        // Deleting and writing together, so a failed save keeps the events stored before.
        ok = zqdbtransaction::inOne(db, [&] {
            if (!db->exec(QStringLiteral("Delete FROM TSwitchAlarmEvent")))
                return false;
            for (const StoredEvent &row : qAsConst(rows)) {
                const zqSwitchAlarmEvent &e = row.event;
                if (!db->exec(
                        QStringLiteral("INSERT INTO TSwitchAlarmEvent(DeviceID,Port,Time,Source,PortInfo,EventContent,"
                                       "Status) VALUES(?,?,?,?,?,?,?)"),
                        {row.deviceId, e.port, e.time, e.source, e.portInfo, e.eventContent, e.status})) {
                    qDebug() << "zqswitchalarmeventtable::addAlarmEvent sql errno:" << db->lastError();
                    return false;
                }
            }
            return true;
        });
    });
    return ok;
}
