#include "zqgrouptable.h"

#include "databasewrap.h"
#include "qdatabaseevent.h"
#include "zqdbtransaction.h"
#include "zqgroupdata.h"

#include <QDebug>
#include <QPointer>
#include <QSqlQuery>

qint64 g_mixCloudGroupId = 0;
qint64 g_pureCloudGroupId = 0;

namespace {

const char *const kInsert =
    "INSERT INTO TGroup(Name,parentID,GroupType,GroupLoginModel,CloudGroupID)values(?,?,?,?,?)";

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

qint64 cloudRoot(zqdatabase *db, const char *name, int loginModel, bool *ok)
{
    const QString select = QStringLiteral("SELECT ID  FROM TGroup WHERE GroupType = %1 AND GroupLoginModel = %2")
                               .arg(zqgrouptable::kCloudRootType)
                               .arg(loginModel);
    if (db->exec(select) && db->getQuery().next()) {
        const qint64 id = db->getQuery().value(0).toLongLong();
        if (id != 0)
            return id;
    }
    if (!db->upgrade(QStringLiteral("INSERT INTO TGroup(Name,GroupType,GroupLoginModel)values('%1','%2','%3')")
                         .arg(QLatin1String(name))
                         .arg(zqgrouptable::kCloudRootType)
                         .arg(loginModel))) {
        *ok = false;
        return 0;
    }
    return db->lastInsertId();
}

} // namespace

zqgrouptable::zqgrouptable(QObject *parent)
    : QObject(parent)
{
}

bool zqgrouptable::addGroupInJob(zqgroupdata &group, zqdatabase *db)
{
    if (!db)
        return true;
    if (!db->exec(QString::fromLatin1(kInsert), {group.getName(), qint64(group.m_parentId), group.m_groupType,
                                                 group.m_groupLoginModel, qint64(group.m_cloudGroupId)})) {
        qDebug() << "sql errno:" << db->lastError();
        return false;
    }
    group.m_id = quint64(db->lastInsertId());
    return true;
}

bool zqgrouptable::addGroup(zqgroupdata &group)
{
    if (!g_useLocalDb)
        return true;
    bool ran = false;
    base()->sendSql([&](zqdatabase *db) { ran = db && addGroupInJob(group, db); });
    return ran && group.m_id != 0;
}

bool zqgrouptable::addRootGroup(const zqgroupdata &group)
{
    if (!g_useLocalDb)
        return true;
    bool ok = false;
    const QVariantList values{qint64(group.m_id), group.getName(), qint64(group.m_parentId), group.m_groupType,
                              group.m_groupLoginModel};
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("INSERT OR IGNORE INTO TGroup(ID,Name,parentID,GroupType,GroupLoginModel)"
                                           "values(?,?,?,?,?)"),
                            values);
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

bool zqgrouptable::updateGroup(const zqgroupdata &group)
{
    if (!g_useLocalDb)
        return true;
    bool ok = false;
    const QVariantList values{group.getName(), qint64(group.m_parentId), group.m_groupType, group.m_groupLoginModel,
                              qint64(group.m_cloudGroupId), qint64(group.m_id)};
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("UPDATE TGroup SET Name = ?, parentID = ? ,GroupType = ?,GroupLoginModel = ?, "
                                           "CloudGroupID = ? WHERE ID = ?"),
                            values);
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

bool zqgrouptable::deleteGroup(quint64 id)
{
    if (!g_useLocalDb)
        return true;
    base()->postSql([id](zqdatabase *db) {
        if (db && !db->exec(QStringLiteral("DELETE FROM TGroup WHERE ID = ?"), {qint64(id)}))
            qDebug() << "sql errno:" << db->lastError();
    });
    return true;
}

bool zqgrouptable::deleteGroupsInJob(const QList<quint64> &ids, zqdatabase *db)
{
    if (!db)
        return true;
    bool all = true;
    zqdbtransaction transaction(db);
    for (quint64 id : ids) {
        if (!db->exec(QStringLiteral("DELETE FROM TGroup WHERE ID = ?"), {qint64(id)})) {
            qDebug() << "sql errno:" << db->lastError();
            all = false;
        }
    }
    return all;
}

void zqgrouptable::queryGroups(QMap<quint64, zqgroupdata *> *groups, QObject *receiver, int loginMode)
{
    if (!g_useLocalDb || !groups)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([groups, target, loginMode](zqdatabase *db) {
        const bool ok = db
            && db->exec(QStringLiteral("SELECT ID,Name,parentID,GroupType,GroupLoginModel,CloudGroupID FROM TGroup "
                                       "WHERE GroupLoginModel = ?"),
                        {loginMode});
        if (ok) {
            QSqlQuery &query = db->getQuery();
            while (query.next()) {
                auto *group = new zqgroupdata;
                group->m_id = query.value(0).toULongLong();
                group->setName(query.value(1).toString());
                group->m_parentId = query.value(2).toULongLong();
                group->m_groupType = query.value(3).toInt();
                group->m_groupLoginModel = query.value(4).toInt();
                group->m_cloudGroupId = query.value(5).toUInt();
                groups->insert(group->m_id, group);
            }
        }
        postDataBaseEvent(zqDbEvent::kGroups, zqDbEvent::kQuery, ok, target);
    });
}

void zqgrouptable::queryOldGroups(QList<zqgroupdata *> &groups, int &maxId)
{
    if (!g_useLocalDb)
        return;
    DataBaseWrap::getDataBase(QStringLiteral("dovrel security"))->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("SELECT ID,Name,parentID FROM TGroup")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            auto *group = new zqgroupdata;
            group->m_id = query.value(0).toULongLong();
            group->setName(query.value(1).toString());
            group->m_parentId = query.value(2).toULongLong();
            group->m_groupType = kCustomRootType;
            maxId = qMax(maxId, int(group->m_id));
            groups << group;
        }
        ++maxId;
    });
}

bool zqgrouptable::addOldGroups(QList<zqgroupdata *> &groups, int substituteId)
{
    if (!g_useLocalDb)
        return true;
    bool all = true;
    base()->sendSql([&](zqdatabase *db) {
        if (!db) {
            all = false;
            return;
        }
        zqdbtransaction transaction(db);
        for (zqgroupdata *group : qAsConst(groups)) {
            if (group->m_id == 1)
                continue;
            const qint64 id = group->m_id == kCustomRootId ? substituteId : qint64(group->m_id);
            if (!db->exec(QStringLiteral("INSERT INTO TGroup(Name,parentID,ID)values(?,?,?)"),
                          {group->getName(), qint64(group->m_parentId), id})) {
                qDebug() << "sql errno:" << db->lastError();
                all = false;
            }
        }
    });
    qDeleteAll(groups);
    groups.clear();
    qDebug() << "zqgrouptable::addOldGroups" << "addOldGroup result:" << all;
    return all;
}

bool zqgrouptable::repairGrpObjTable(zqdatabase *db)
{
    if (!db)
        return false;
    bool ok = true;
    const QString table = QStringLiteral("TGroup");
    if (!db->columnExists(table, QStringLiteral("GroupType"))) {
        if (db->upgrade(QStringLiteral("ALTER TABLE TGroup ADD GroupType INTEGER")))
            ok = db->upgrade(QStringLiteral("UPDATE TGroup SET GroupType = 1")) && ok;
        else
            ok = false;
        if (db->upgrade(QStringLiteral("INSERT INTO TGroup(Name,GroupType)values('%1','%2')")
                            .arg(QStringLiteral("customgroup"))
                            .arg(kCustomRootType)))
            qDebug() << "zqgrouptable::repairGrpObjTable" << "mid:" << db->lastInsertId();
        else
            ok = false;
    } else if (db->exec(QStringLiteral("SELECT GroupType  FROM TGroup WHERE ID = %1").arg(kCustomRootId))
               && db->getQuery().next() && db->getQuery().value(0).toInt() != kCustomRootType) {
        ok = db->upgrade(QStringLiteral("UPDATE TGroup SET GroupType = '%1' WHERE ID = '%2'")
                             .arg(kCustomRootType)
                             .arg(kCustomRootId))
            && ok;
    }
    if (!db->columnExists(table, QStringLiteral("GroupLoginModel"))) {
        ok = db->upgrade(QStringLiteral("ALTER TABLE TGroup ADD GroupLoginModel INTEGER"))
            && db->upgrade(QStringLiteral("UPDATE TGroup SET GroupLoginModel = %1").arg(0)) && ok;
    }
    if (!db->columnExists(table, QStringLiteral("CloudGroupID"))) {
        ok = db->upgrade(QStringLiteral("ALTER TABLE TGroup ADD CloudGroupID INTEGER"))
            && db->upgrade(QStringLiteral("UPDATE TGroup SET CloudGroupID = 0")) && ok;
    }
    g_mixCloudGroupId = cloudRoot(db, "mixcloudgroup", 0, &ok);
    g_pureCloudGroupId = cloudRoot(db, "purecloudgroup", 2, &ok);
    return ok;
}
