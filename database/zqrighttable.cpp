#include "zqrighttable.h"

#include "databasewrap.h"
#include "zqdbtransaction.h"

#include <QDebug>
#include <QSqlQuery>

namespace {
DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }
} // namespace

zqrighttable::zqrighttable(QObject *parent)
    : QObject(parent)
{
}

bool zqrighttable::addRight(TNRight &right)
{
    qint64 id = 0;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        if (db->exec(QStringLiteral("INSERT INTO TRight(Name, Right) VALUES(?, ?)"), {right.name, qint64(right.right)}))
            id = db->lastInsertId();
        else
            qDebug() << "sql errno:" << db->lastError();
    });
    right.id = id;
    return id != 0;
}

bool zqrighttable::updateRight(const TNRight &right)
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("UPDATE TRight SET Name = ?, Right = ? WHERE ID = ?"),
                            {right.name, qint64(right.right), right.id});
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

zqrighttable::DeleteResult zqrighttable::deleteRight(qint64 id)
{
    if (id == kBuiltInGroup)
        return Refused;
    DeleteResult result = Failed;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        if (!db->exec(QStringLiteral("SELECT count(*) FROM TUser WHERE RightID = ?"), {id}) || !db->getQuery().next())
            return;
        if (db->getQuery().value(0).toInt() > 0) {
            result = HasUsers;
            return;
        }
        // The cascading key removes the channel rights too; deleting them here does not depend on it.
        if (db->exec(QStringLiteral("DELETE FROM TChannelRight WHERE RightID = ?"), {id})
            && db->exec(QStringLiteral("DELETE FROM TRight WHERE ID = ?"), {id}) && transaction.commit())
            result = Deleted;
        else
            qDebug() << "sql errno:" << db->lastError();
    });
    return result;
}

QList<TNRight> zqrighttable::loadRights()
{
    QList<TNRight> rights;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        const bool exists = db->tableExists(QStringLiteral("TRight"));
        qDebug() << "TRight exist:" << (exists ? 1 : 0);
        if (!exists) {
            zqdbtransaction transaction(db);
            const bool created = db->exec(QStringLiteral("CREATE TABLE TRight(ID             INTEGER  PRIMARY KEY   "
                                                         "AUTOINCREMENT,Name           TEXT, Right          INTEGER);"));
            if (created && db->exec(QStringLiteral("INSERT INTO TRight(Right) VALUES(?)"), {qint64(TNRight::kAllRights)})) {
                qDebug() << " Create TRight Success";
            } else {
                qWarning() << " Create TRight Fail" << db->lastError();
                transaction.rollback();
                return;
            }
        }
        if (!db->exec(QStringLiteral("SELECT ID, Name, Right FROM TRight")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            TNRight right;
            right.id = query.value(0).toLongLong();
            right.name = query.value(1).toString();
            right.right = query.value(2).toULongLong();
            rights << right;
        }
    });
    return rights;
}

QList<qint64> zqrighttable::rightIdsInJob(zqdatabase *db)
{
    QList<qint64> ids;
    if (!db || !db->exec(QStringLiteral("SELECT ID FROM TRight ORDER BY ID")))
        return ids;
    while (db->getQuery().next())
        ids << db->getQuery().value(0).toLongLong();
    return ids;
}
