#include "zqpeseonelfillchecktable.h"

#include "databasewrap.h"
#include "zqdbtransaction.h"

#include <QDebug>
#include <QSqlQuery>

namespace {

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

} // namespace

bool zqpeseonelfillchecktable::addFillCheckInfos(zqFillCheckInfo &info)
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        qDebug() << "zqpeseonelfillchecktable::addFillCheckInfos @@@###!!:" << info.personId;
        ok = db->exec(QStringLiteral("INSERT INTO TAttendanceFillCheck(personID,StartTime,EndTime,MainType,SubType,Remark) "
                                     "VALUES(?,?,?,?,?,?)"),
                      {info.personId, info.startTime, info.endTime, info.mainType, info.subType, info.remark});
        if (ok)
            info.id = qint32(db->lastInsertId());
        else
            qDebug() << "zqpeseonelfillchecktable::addFillCheckInfos sql errno:" << db->lastError();
    });
    return ok;
}

bool zqpeseonelfillchecktable::deleteFillCheck(const QList<zqFillCheckInfo *> &infos)
{
    QVariantList ids;
    for (const zqFillCheckInfo *info : infos)
        ids << info->id;
    bool all = false;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        all = true;
        for (const QVariant &id : qAsConst(ids)) {
            if (!db->exec(QStringLiteral("DELETE FROM TAttendanceFillCheck WHERE ID = ?"), {id})) {
                qDebug() << "zqpeseonelfillchecktable::deleteFillCheck sql errno:" << db->lastError();
                all = false;
            }
        }
    });
    return all;
}

bool zqpeseonelfillchecktable::queryFillChecks(QList<zqFillCheckInfo *> &infos, int personId)
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db
            && db->exec(QStringLiteral("SELECT ID, personID, StartTime, EndTime, MainType, SubType, Remark "
                                       "FROM TAttendanceFillCheck WHERE personID = ?;"),
                        {personId});
        if (!ok)
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            auto *info = new zqFillCheckInfo;
            info->id = query.value(0).toInt();
            info->personId = query.value(1).toInt();
            info->startTime = query.value(2).toString();
            info->endTime = query.value(3).toString();
            info->mainType = query.value(4).toString();
            info->subType = query.value(5).toString();
            info->remark = query.value(6).toString();
            infos << info;
        }
    });
    return ok;
}

void zqpeseonelfillchecktable::modifyFillCheckInfo(const QList<zqFillCheckInfo *> &infos)
{
    QList<zqFillCheckInfo> copies;
    for (const zqFillCheckInfo *info : infos)
        copies << *info;
    base()->postSql([copies](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        for (const zqFillCheckInfo &info : copies) {
            if (!db->exec(QStringLiteral("UPDATE TAttendanceFillCheck set personID = ?,StartTime =?,EndTime =?,"
                                         "MainType =?,SubType =?,Remark =? WHERE ID =?"),
                          {info.personId, info.startTime, info.endTime, info.mainType, info.subType, info.remark,
                           info.id}))
                qDebug() << "zqpeseonelfillchecktable::modifyFillCheckInfo sql errno:" << db->lastError();
        }
    });
}
