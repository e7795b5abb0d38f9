#include "hybridobjectconfigtable.h"

#include "databasewrap.h"
#include "zqchanneldata.h"
#include "zqdbtransaction.h"

#include <QDebug>

namespace {

const int kSceneTypes[] = {0, 1};
const int kDefaultSearchType = 1;

QString tableOf(bool isChannel)
{
    return isChannel ? QStringLiteral("HybridObjectChannelConfig") : QStringLiteral("HybridObjectDeviceConfig");
}

void addRows(zqdatabase *db, const QList<quint64> &ids, bool isChannel)
{
    qDebug() << "addAlarmSceneConfig bChannel:" << (isChannel ? 1 : 0);
    const QString table = tableOf(isChannel);
    for (quint64 id : ids) {
        for (int scene : kSceneTypes) {
            if (!db->exec(QStringLiteral("SELECT count(*) FROM %1 WHERE BindID = ? AND SceneType = ?").arg(table),
                          {qint64(id), scene}))
                continue;
            if (db->getQuery().next() && db->getQuery().value(0).toInt() > 0)
                continue;
            if (!db->exec(QStringLiteral("INSERT INTO %1(BindID, Bcheck, SceneType, CcSearchType) VALUES(?, 0, ?, ?)")
                              .arg(table),
                          {qint64(id), scene, kDefaultSearchType}))
                qDebug() << "sql errno:" << db->lastError();
        }
    }
}

void deleteOne(zqdatabase *db, quint64 id, bool isChannel)
{
    if (!db->exec(QStringLiteral("DELETE FROM %1 WHERE BindID = ?").arg(tableOf(isChannel)), {qint64(id)}))
        qDebug() << "sql errno:" << db->lastError();
}

} // namespace

void HybridObjectConfigTable::addSceneConfigs(zqdatabase *db, const QList<zqchanneldata *> &channels)
{
    if (!db)
        return;
    QList<quint64> channelIds;
    QList<quint64> deviceIds;
    for (const zqchanneldata *channel : channels) {
        if (!channelIds.contains(channel->m_id))
            channelIds << channel->m_id;
        if (!deviceIds.contains(channel->m_deviceId))
            deviceIds << channel->m_deviceId;
    }
    addRows(db, channelIds, true);
    addRows(db, deviceIds, false);
}

void HybridObjectConfigTable::deleteSceneConfig(quint64 id, bool isChannel)
{
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->postSql([id, isChannel](zqdatabase *db) {
        if (db)
            deleteOne(db, id, isChannel);
    });
}

void HybridObjectConfigTable::deleteSceneConfigs(const QList<quint64> &ids, bool isChannel)
{
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->postSql([ids, isChannel](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        for (quint64 id : ids)
            deleteOne(db, id, isChannel);
    });
}

bool HybridObjectConfigTable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    bool ok = true;
    for (bool isChannel : {true, false}) {
        ok = db->upgrade(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                        "\"BindID\" INTEGER, \"Bcheck\" BOOLEAN, \"SceneType\" INTEGER, "
                                        "\"CcSearchType\" INTEGER)")
                             .arg(tableOf(isChannel)))
            && ok;
    }
    return ok;
}
