#include "zqpeseonnelmanagementtable.h"

#include "databasewrap.h"
#include "zqdbtransaction.h"
#include "zqpeseondata.h"

#include <QDebug>
#include <QPointer>
#include <QSqlQuery>

namespace {

const char *const kUpdate = "UPDATE TPersonnelManagement SET FACENAME = ?,GRPID = ?,SEX = ?,AGE = ?,IDCODE = ?,PHONE = ?,"
                            "FEATURE = ?,FTVERION = ?,DeviceID = ?,FACEID = ? WHERE ID = ?";

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

// The stored columns from FACENAME to FACEID.
QVariantList columns(const zqpeseondata &p)
{
    return {p.name, p.groupId, p.sex, p.age, p.idCode, p.phone, p.feature, p.featureVersion, p.deviceId, p.faceId};
}

} // namespace

void zqpeseonnelmanagementtable::queryPersons(QMap<int, zqpeseondata *> *persons, QObject *receiver, quint64 deviceId,
                                               int notify)
{
    if (!persons)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([persons, target, deviceId, notify](zqdatabase *db) {
        const bool ok = db
            && db->exec(QStringLiteral("SELECT ID, FACENAME, GRPID, SEX, AGE, IDCODE, PHONE, FEATURE, FTVERION, DeviceID, "
                                       "FACEID FROM TPersonnelManagement WHERE DeviceID = ?"),
                        {deviceId});
        if (ok) {
            QMap<int, zqpeseondata *> read;
            QSqlQuery &query = db->getQuery();
            while (query.next()) {
                auto *person = new zqpeseondata;
                person->id = query.value(0).toInt();
                person->name = query.value(1).toString();
                person->groupId = query.value(2).toInt();
                person->sex = query.value(3).toInt();
                person->age = query.value(4).toInt();
                person->idCode = query.value(5).toString();
                person->phone = query.value(6).toString();
                person->feature = query.value(7).toString();
                person->featureVersion = query.value(8).toInt();
                person->deviceId = query.value(9).toInt();
                person->faceId = query.value(10).toInt();
                // A later row of the same face wins; the earlier record was never handed out.
                delete read.value(person->faceId);
                read.insert(person->faceId, person);
            }
            for (auto it = read.cbegin(); it != read.cend(); ++it)
                persons->insert(it.key(), it.value());
        }
        if (notify != 0)
            postDataBaseEvent(kPersonsEvent, zqDbEvent::kQuery, ok, target);
    });
}

bool zqpeseonnelmanagementtable::modifyPersonnel(const zqpeseondata &person)
{
    const QVariantList values = columns(person) << person.id;
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        ok = db->exec(QString::fromLatin1(kUpdate), values);
        if (!ok) {
            qDebug() << "zqpeseonnelmanagementtable::modifyPersonnel sql errno:" << db->lastError();
            transaction.rollback();
        } else {
            ok = transaction.commit();
        }
    });
    return ok;
}

bool zqpeseonnelmanagementtable::updataPerSonnelInfo(const QList<zqpeseondata *> &added,
                                                     const QList<zqpeseondata *> &changed,
                                                     const QList<zqpeseondata *> &vanished)
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        // Half a synchronisation would leave persons of faces the device no longer has, or lose new ones.
        ok = zqdbtransaction::inOne(db, [&] {
            const auto failed = [&](const char *what) {
                qDebug() << "zqpeseonnelmanagementtable::updataPerSonnelInfo" << what << "sql errno:" << db->lastError();
                return false;
            };
            for (const zqpeseondata *person : vanished) {
                if (!db->exec(QStringLiteral("DELETE FROM TPersonnelManagement WHERE ID = ?"), {person->id}))
                    return failed("delete");
            }
            for (const zqpeseondata *person : changed) {
                if (!db->exec(QString::fromLatin1(kUpdate), columns(*person) << person->id))
                    return failed("update");
            }
            for (zqpeseondata *person : added) {
                if (!db->exec(QStringLiteral("INSERT INTO TPersonnelManagement(FACENAME,GRPID,SEX,AGE,IDCODE,PHONE,"
                                             "FEATURE,FTVERION,DeviceID,FACEID)VALUES(?,?,?,?,?,?,?,?,?,?)"),
                              columns(*person)))
                    return failed("insert");
                person->id = qint32(db->lastInsertId());
                qDebug() << "zqpeseonnelmanagementtable::updataPerSonnelInfo #$%^:" << person->id << person->faceId;
            }
            return true;
        });
    });
    if (!ok) {
        // Ids of rows that were undone would name other persons later.
        for (zqpeseondata *person : added)
            person->id = 0;
    }
    return ok;
}
