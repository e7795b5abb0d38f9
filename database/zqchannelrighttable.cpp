#include "zqchannelrighttable.h"

#include "databasewrap.h"
#include "zqchanneldata.h"
#include "zqdbtransaction.h"
#include "zqrighttable.h"

#include <QDebug>
#include <QPair>
#include <QSqlQuery>

namespace {

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

const char *const kSelect = "SELECT DeviceID, GroupChannelID, ChRights FROM TChannelRight WHERE RightID = %1";

struct NewChannel
{
    qint64 id;
    quint64 deviceId;
};

void addToAllRightsInJob(const QList<NewChannel> &channels, zqdatabase *db)
{
    QList<zqChannelRight> written;
    bool failed = false;
    for (qint64 rightId : zqrighttable::rightIdsInJob(db)) {
        for (const NewChannel &channel : channels) {
            if (db->exec(QStringLiteral("INSERT INTO TChannelRight(RightID, GroupChannelID, DeviceID, ChRights) "
                                        "VALUES(?, ?, ?, ?)"),
                         {rightId, channel.id, qint64(channel.deviceId), qint64(zqChannelRight::kAllRights)})) {
                if (failed)
                    continue;
                zqChannelRight right;
                right.rightId = quint64(rightId);
                right.groupChannelId = channel.id;
                right.deviceId = channel.deviceId;
                right.rights = zqChannelRight::kAllRights;
                written << right;
            } else {
                failed = true;
                qDebug() << "sql errno:" << db->lastError();
            }
        }
    }
    if (!written.isEmpty())
        emit zqChannelRightTable::notifier()->channelRightsAdded(written);
}

bool writeRights(zqdatabase *db, const QMap<qint64, zqChannelRight> &rights, bool update)
{
    const QString sql = update ? QStringLiteral("UPDATE TChannelRight SET DeviceID = ?, ChRights = ? "
                                                "WHERE RightID = ? AND GroupChannelID = ?")
                               : QStringLiteral("INSERT INTO TChannelRight(RightID, GroupChannelID, DeviceID, ChRights) "
                                                "VALUES(?, ?, ?, ?)");
    bool all = true;
    zqdbtransaction transaction(db);
    for (const zqChannelRight &right : rights) {
        const QVariantList values = update
            ? QVariantList{qint64(right.deviceId), qint64(right.rights), qint64(right.rightId), right.groupChannelId}
            : QVariantList{qint64(right.rightId), right.groupChannelId, qint64(right.deviceId), qint64(right.rights)};
        if (!db->exec(sql, values)) {
            qDebug() << "sql errno:" << db->lastError();
            all = false;
        }
    }
    return all;
}

} // namespace

zqChannelRightTable::zqChannelRightTable(QObject *parent)
    : QObject(parent)
{
}

zqChannelRightTable *zqChannelRightTable::notifier()
{
    static zqChannelRightTable *instance = [] {
        qRegisterMetaType<QList<zqChannelRight>>("QList<zqChannelRight>");
        return new zqChannelRightTable;
    }();
    return instance;
}

QMap<qint64, zqChannelRight> zqChannelRightTable::queryByRight(quint64 rightId)
{
    QMap<qint64, zqChannelRight> rights;
    for (const zqChannelRight &right : queryByRightForModel(rightId))
        rights.insert(right.groupChannelId, right);
    return rights;
}

QList<zqChannelRight> zqChannelRightTable::queryByRightForModel(quint64 rightId)
{
    QList<zqChannelRight> rights;
    base()->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QString::fromLatin1(kSelect).arg(rightId)))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            zqChannelRight right;
            right.deviceId = query.value(0).toULongLong();
            right.groupChannelId = query.value(1).toLongLong();
            right.rights = query.value(2).toULongLong();
            right.rightId = rightId;
            rights << right;
        }
    });
    return rights;
}

void zqChannelRightTable::addRights(const QMap<qint64, zqChannelRight> &rights)
{
    base()->postSql([rights](zqdatabase *db) {
        if (db)
            writeRights(db, rights, false);
    });
}

void zqChannelRightTable::updateRights(const QMap<qint64, zqChannelRight> &rights)
{
    base()->postSql([rights](zqdatabase *db) {
        if (db)
            writeRights(db, rights, true);
    });
}

bool zqChannelRightTable::deleteByRight(quint64 rightId)
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("DELETE FROM TChannelRight WHERE RightID = ?"), {qint64(rightId)});
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

bool zqChannelRightTable::saveRightWithChannels(TNRight &right, QMap<qint64, zqChannelRight> added,
                                                QMap<qint64, zqChannelRight> updated)
{
    qint64 id = right.id;
    bool saved = false;
    base()->sendSql([&](zqdatabase *db) {
        saved = zqdbtransaction::inOne(db, [&] {
            bool ok = false;
            if (id == 0) {
                ok = db->exec(QStringLiteral("INSERT INTO TRight(Name, Right) VALUES(?, ?)"),
                              {right.name, qint64(right.right)});
                id = ok ? db->lastInsertId() : 0;
                ok = ok && id != 0;
            } else {
                ok = db->exec(QStringLiteral("UPDATE TRight SET Name = ?, Right = ? WHERE ID = ?"),
                              {right.name, qint64(right.right), id});
            }
            if (!ok)
                qDebug() << "sql errno:" << db->lastError();
            for (QMap<qint64, zqChannelRight> *rows : {&added, &updated}) {
                for (zqChannelRight &row : *rows)
                    row.rightId = quint64(id);
            }
            return ok && writeRights(db, added, false) && writeRights(db, updated, true);
        });
    });
    if (saved)
        right.id = id;
    return saved;
}

void zqChannelRightTable::addChannelsToAllRights(const QList<zqchanneldata *> &channels, zqdatabase *db)
{
    QList<NewChannel> copies;
    for (const zqchanneldata *channel : channels)
        copies << NewChannel{qint64(channel->m_id), channel->m_deviceId};
    if (copies.isEmpty())
        return;
    if (db) {
        addToAllRightsInJob(copies, db);
        return;
    }
    base()->postSql([copies](zqdatabase *job) {
        if (!job)
            return;
        zqdbtransaction transaction(job);
        addToAllRightsInJob(copies, job);
    });
}

void zqChannelRightTable::addChannelToAllRights(zqchanneldata *channel, zqdatabase *db)
{
    if (channel)
        addChannelsToAllRights({channel}, db);
}

bool zqChannelRightTable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    const QString table = QStringLiteral("TChannelRight");
    if (db->columnExists(table, QStringLiteral("RightID")))
        return true;
    // SQLite of this version cannot drop a column: the table is rebuilt without UserID instead.
    QStringList kept;
    for (const char *column : {"GroupChannelID", "DeviceID", "ChRights"}) {
        if (db->columnExists(table, QLatin1String(column)))
            kept << QLatin1String(column);
    }
    zqdbtransaction transaction(db);
    bool ok = db->upgrade(QStringLiteral("CREATE TABLE TChannelRight_new(RightID INTEGER REFERENCES TRight(ID) ON DELETE "
                                         "CASCADE, GroupChannelID INTEGER, DeviceID INTEGER, ChRights INTEGER)"));
    if (ok && !kept.isEmpty()) {
        const QString columns = kept.join(QLatin1Char(','));
        ok = db->upgrade(QStringLiteral("INSERT INTO TChannelRight_new(%1) SELECT %1 FROM TChannelRight").arg(columns));
    }
    ok = ok && db->upgrade(QStringLiteral("DROP TABLE TChannelRight"))
        && db->upgrade(QStringLiteral("ALTER TABLE TChannelRight_new RENAME TO TChannelRight"))
        && db->upgrade(QStringLiteral("CREATE UNIQUE INDEX unique_RightID_GroupChannelID ON TChannelRight "
                                      "(RightID, GroupChannelID)"));
    if (!ok) {
        transaction.rollback();
        return false;
    }
    return transaction.commit();
}
