#include "zqchannelalarm.h"

#include "databasewrap.h"
#include "zqchanneldata.h"
#include "zqdbtransaction.h"

#include <QDebug>
#include <QSet>

namespace {

DataBaseWrap *alarm() { return DataBaseWrap::getDataBase(QStringLiteral("Alarm")); }

void addMissing(zqdatabase *db, quint64 id, bool isChannel)
{
    if (!db->exec(QStringLiteral("SELECT count(*) FROM TChannelAlarmConfig WHERE ChannelID = ? AND isChannel = ?"),
                  {qint64(id), isChannel ? 1 : 0}))
        return;
    if (db->getQuery().next() && db->getQuery().value(0).toInt() > 0)
        return;
    if (!db->exec(QStringLiteral("INSERT INTO TChannelAlarmConfig(ChannelID, AlarmType, IntelligentBit, AIBit, "
                                 "isChannel) VALUES(?, 0, 0, ?, ?)"),
                  {qint64(id), qint64(zqchannelalarm::kDefaultAiBits), isChannel ? 1 : 0}))
        qDebug() << "sql errno:" << db->lastError();
}

void deleteOne(zqdatabase *db, quint64 id, bool isChannel)
{
    if (!db->exec(QStringLiteral("DELETE FROM TChannelAlarmConfig WHERE ChannelID = ? AND isChannel = ?"),
                  {qint64(id), isChannel ? 1 : 0}))
        qDebug() << "sql errno:" << db->lastError();
}

} // namespace

void zqchannelalarm::collectDeviceConfigs(zqdatabase *db, const QList<zqchanneldata *> &channels)
{
    if (!db)
        return;
    QList<quint64> devices;
    for (const zqchanneldata *channel : channels) {
        addMissing(db, channel->m_id, true);
        if (!devices.contains(channel->m_deviceId))
            devices << channel->m_deviceId;
    }
    for (quint64 device : qAsConst(devices))
        addMissing(db, device, false);
}

void zqchannelalarm::deleteDeviceConfigsAsync(quint64 id, bool isChannel)
{
    alarm()->postSql([id, isChannel](zqdatabase *db) {
        if (db)
            deleteOne(db, id, isChannel);
    });
}

void zqchannelalarm::deleteConfigsAsync(const QList<quint64> &ids, bool isChannel)
{
    alarm()->postSql([ids, isChannel](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        for (quint64 id : ids)
            deleteOne(db, id, isChannel);
    });
}

bool zqchannelalarm::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    if (db->tableExists(QStringLiteral("TChannelAlarmConfig")))
        return true;
    return db->upgrade(QStringLiteral(
        "CREATE TABLE TChannelAlarmConfig(ID             INTEGER  PRIMARY KEY   AUTOINCREMENT, ChannelID      INTEGER, "
        "TriggerCapture BLOB, TriggerRecord  BLOB, TriggerPopup   BLOB, TriggerSound   BLOB, AlarmType      INTEGER, "
        "IntelligentBit BIGINT, AIFDAlarm      TEXT, AILPDAlarm     TEXT, AIBit          BIGINT, ScheduleID     TEXT, "
        "isChannel      INTEGER, TriggerEmail   BLOB, AlarmLevel     TEXT )"));
}
