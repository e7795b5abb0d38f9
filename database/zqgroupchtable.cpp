#include "zqgroupchtable.h"

#include "databasewrap.h"
#include "hybridobjectconfigtable.h"
#include "qdatabaseevent.h"
#include "zqchannelalarm.h"
#include "zqchanneldata.h"
#include "zqdbtransaction.h"

#include <QDebug>
#include <QPointer>
#include <QSqlQuery>

namespace {

const char *const kInsert =
    "INSERT INTO TGroupChannel(Name,GroupID,DeviceID,NO,StreamType,Reserve2,HasRecord,PreviewFishEyeMode,"
    "PlayBackEyeMode,LocalPlayBackEyeMode,ChannelLoginModel) VALUES(?,?,?,?,?,?,?,?,?,?,?)";
const char *const kUpdate =
    "UPDATE TGroupChannel SET Name = ?, GroupID = ?, DeviceID = ?,NO = ?, StreamType = ?, Reserve2 = ?, "
    "HasRecord =?,PreviewFishEyeMode =?, PlayBackEyeMode=?, LocalPlayBackEyeMode=?,ChannelLoginModel=? WHERE ID = ?";

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

QVariantList columnValues(const zqchanneldata &channel)
{
    return {channel.getName(),
            qint64(channel.m_groupId),
            qint64(channel.m_deviceId),
            qint64(channel.m_channelNo),
            qint64(channel.m_streamType),
            channel.m_ptzCamera,
            channel.m_hasRecord,
            channel.m_previewFishEyeMode,
            channel.m_playBackEyeMode,
            channel.m_localPlayBackEyeMode,
            channel.m_loginModel};
}

bool updateInJob(const zqchanneldata &channel, zqdatabase *db)
{
    QVariantList values = columnValues(channel);
    values << qint64(channel.m_id);
    if (db->exec(QString::fromLatin1(kUpdate), values))
        return true;
    qDebug() << "sql errno:" << db->lastError();
    return false;
}

bool deleteRow(quint64 id, zqdatabase *db)
{
    if (db->exec(QStringLiteral("DELETE FROM TGroupChannel WHERE ID = ?"), {qint64(id)}))
        return true;
    qDebug() << "sql errno:" << db->lastError();
    return false;
}

bool addColumn(zqdatabase *db, const char *column, int value)
{
    const QString name = QString::fromLatin1(column);
    if (db->columnExists(QStringLiteral("TGroupChannel"), name))
        return true;
    return db->upgrade(QStringLiteral("ALTER TABLE TGroupChannel ADD %1 INTEGER").arg(name))
        && db->upgrade(QStringLiteral("UPDATE TGroupChannel SET %1 = %2").arg(name).arg(value));
}

} // namespace

zqgroupchtable::zqgroupchtable(QObject *parent)
    : QObject(parent)
{
}

bool zqgroupchtable::addChannelInJob(zqchanneldata &channel, zqdatabase *db)
{
    if (!db)
        return false;
    qDebug() << "sql:" << kInsert;
    if (!db->exec(QString::fromLatin1(kInsert), columnValues(channel))) {
        qDebug() << "sql errno:" << db->lastError();
        return false;
    }
    channel.m_id = quint64(db->lastInsertId());
    return true;
}

bool zqgroupchtable::addChannel(zqchanneldata &channel)
{
    if (!g_useLocalDb)
        return true;
    base()->sendSql([&](zqdatabase *db) { addChannelInJob(channel, db); });
    return channel.m_id != 0;
}

void zqgroupchtable::addChannels(const QList<zqchanneldata *> &channels, QObject *receiver)
{
    if (!g_useLocalDb)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([channels, target](zqdatabase *db) {
        bool all = db != nullptr;
        if (db) {
            zqdbtransaction transaction(db);
            for (zqchanneldata *channel : channels)
                all = addChannelInJob(*channel, db) && all;
        }
        const QByteArray group = channels.isEmpty() ? QByteArray() : QByteArray::number(channels.first()->m_groupId);
        postDataBaseEvent(zqDbEvent::kChannels, zqDbEvent::kAdd, all, target,
                          channels.isEmpty() ? nullptr : group.constData());
    });
}

bool zqgroupchtable::addChannelsInJob(quint64 deviceId, quint64 groupId, zqdatabase *db,
                                      const QList<zqchanneldata *> &channels)
{
    if (!db)
        return true;
    bool all = true;
    for (zqchanneldata *channel : channels) {
        channel->m_deviceId = deviceId;
        channel->m_groupId = groupId;
        all = addChannelInJob(*channel, db) && all;
    }
    return all;
}

bool zqgroupchtable::updateChannel(const zqchanneldata &channel)
{
    if (!g_useLocalDb)
        return true;
    qInfo() << "channel.m_PreviewFishEyeMode:" << channel.m_previewFishEyeMode;
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) { ok = db && updateInJob(channel, db); });
    return ok;
}

void zqgroupchtable::updateChannels(const QList<zqchanneldata *> &channels)
{
    if (!g_useLocalDb)
        return;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        for (const zqchanneldata *channel : channels)
            updateInJob(*channel, db);
    });
}

bool zqgroupchtable::deleteChannel(quint64 id)
{
    if (!g_useLocalDb)
        return true;
    base()->postSql([id](zqdatabase *db) {
        if (db)
            deleteRow(id, db);
        zqchannelalarm::deleteDeviceConfigsAsync(id, true);
        HybridObjectConfigTable::deleteSceneConfig(id, true);
    });
    return true;
}

bool zqgroupchtable::deleteChannelsInJob(const QList<quint64> &ids, zqdatabase *db)
{
    if (!db)
        return true;
    bool all = true;
    zqdbtransaction transaction(db);
    for (quint64 id : ids) {
        all = deleteRow(id, db) && all;
        zqchannelalarm::deleteDeviceConfigsAsync(id, true);
        HybridObjectConfigTable::deleteSceneConfig(id, true);
    }
    return all;
}

bool zqgroupchtable::deleteChannelsThenConfigsInJob(const QList<quint64> &ids, zqdatabase *db)
{
    if (!db)
        return true;
    bool all = true;
    {
        zqdbtransaction transaction(db);
        for (quint64 id : ids)
            all = deleteRow(id, db) && all;
    }
    zqchannelalarm::deleteConfigsAsync(ids, true);
    HybridObjectConfigTable::deleteSceneConfigs(ids, true);
    return all;
}

void zqgroupchtable::queryChannels(QMap<quint64, zqchanneldata *> *channels,
                                   QMap<quint64, QMap<quint64, zqchanneldata *>> *devices, QObject *receiver,
                                   int loginMode)
{
    if (!g_useLocalDb || !channels || !devices)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([channels, devices, target, loginMode](zqdatabase *db) {
        const bool ok = db
            && db->exec(QStringLiteral("SELECT ID,Name,GroupID,DeviceID,NO,StreamType,Reserve2,HasRecord,PreviewFishEyeMode,"
                                       "PlayBackEyeMode,LocalPlayBackEyeMode,ChannelLoginModel FROM TGroupChannel "
                                       "WHERE ChannelLoginModel = ?"),
                        {loginMode});
        if (ok) {
            QSqlQuery &query = db->getQuery();
            while (query.next()) {
                auto *channel = new zqchanneldata;
                channel->m_id = query.value(0).toULongLong();
                channel->setName(query.value(1).toString());
                channel->m_groupId = query.value(2).toULongLong();
                channel->m_deviceId = query.value(3).toULongLong();
                channel->m_channelNo = query.value(4).toULongLong();
                channel->m_streamType = query.value(5).toULongLong();
                channel->m_ptzCamera = query.value(6).toInt();
                channel->m_hasRecord = query.value(7).toBool();
                channel->m_previewFishEyeMode = query.value(8).toInt();
                channel->m_playBackEyeMode = query.value(9).toInt();
                channel->m_localPlayBackEyeMode = query.value(10).toInt();
                channel->m_loginModel = query.value(11).toInt();
                channels->insert(channel->m_id, channel);
                (*devices)[channel->m_deviceId].insert(channel->m_channelNo, channel);
            }
        }
        postDataBaseEvent(zqDbEvent::kChannels, zqDbEvent::kQuery, ok, target);
    });
}

void zqgroupchtable::queryOldChannels(QList<zqchanneldata *> &channels)
{
    if (!g_useLocalDb)
        return;
    DataBaseWrap::getDataBase(QStringLiteral("dovrel security"))->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("SELECT ID,Name,GroupID,DeviceID,NO,StreamType,Reserve2 FROM TGroupChannel")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            auto *channel = new zqchanneldata;
            channel->m_id = query.value(0).toULongLong();
            channel->setName(query.value(1).toString());
            channel->m_groupId = query.value(2).toULongLong();
            channel->m_deviceId = query.value(3).toULongLong();
            channel->m_channelNo = query.value(4).toULongLong();
            channel->m_streamType = query.value(5).toULongLong();
            channel->m_ptzCamera = query.value(6).toInt();
            channels << channel;
        }
    });
}

bool zqgroupchtable::addOldChannels(QList<zqchanneldata *> &channels, int substituteId)
{
    bool all = true;
    QList<zqchanneldata *> failed;
    base()->sendSql([&](zqdatabase *db) {
        if (!db) {
            failed = channels;
            return;
        }
        zqdbtransaction transaction(db);
        for (zqchanneldata *channel : qAsConst(channels)) {
            if (channel->m_groupId == kCustomRootId)
                channel->m_groupId = quint64(substituteId);
            const bool ok = db->exec(
                QStringLiteral("INSERT INTO TGroupChannel(Name,GroupID,DeviceID,NO,StreamType,Reserve2,ID,"
                               "PreviewFishEyeMode,PlayBackEyeMode,LocalPlayBackEyeMode,ChannelLoginModel) "
                               "VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
                {channel->getName(), qint64(channel->m_groupId), qint64(channel->m_deviceId), qint64(channel->m_channelNo),
                 qint64(channel->m_streamType), channel->m_ptzCamera, qint64(channel->m_id), channel->m_previewFishEyeMode,
                 channel->m_playBackEyeMode, channel->m_localPlayBackEyeMode, channel->m_loginModel});
            if (!ok) {
                qDebug() << "sql errno:" << db->lastError();
                failed << channel;
            }
        }
    });
    for (zqchanneldata *channel : qAsConst(failed)) {
        channels.removeOne(channel);
        delete channel;
        all = false;
    }
    return all;
}

bool zqgroupchtable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    bool ok = addColumn(db, "PreviewFishEyeMode", zqchanneldata::kDefaultFishEyeMode);
    ok = addColumn(db, "PlayBackEyeMode", zqchanneldata::kDefaultFishEyeMode) && ok;
    ok = addColumn(db, "LocalPlayBackEyeMode", zqchanneldata::kDefaultFishEyeMode) && ok;
    ok = addColumn(db, "ChannelLoginModel", 0) && ok;
    return ok;
}
