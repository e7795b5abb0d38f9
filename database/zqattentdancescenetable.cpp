#include "zqattentdancescenetable.h"

#include "databasewrap.h"
#include "zqtemplatetables.h"

#include <QSqlQuery>

zqAttendanceScene &zqattentdancescenetable::queryScenes(zqAttendanceScene &scene, quint64 deviceId, int type)
{
    scene.themeName.clear();
    scene.groupIdList.clear();
    scene.channelIdList.clear();
    scene.startTime.clear();
    scene.endTime.clear();
    scene.indexTime = 0;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) {
        if (!db
            || !db->exec(QStringLiteral("SELECT ID, ThemeName, GroupIDList ,ChannelIDList,Type,StartTime,EndTime,IndexTime "
                                        "FROM TAttendanceScene where DeviceID = ?"),
                         {deviceId}))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            if (query.value(4).toInt() != type)
                continue;
            scene.id = query.value(0).toLongLong();
            scene.themeName = query.value(1).toString();
            scene.groupIdList = query.value(2).toString();
            scene.channelIdList = query.value(3).toString();
            scene.type = type;
            scene.startTime = query.value(5).toString();
            scene.endTime = query.value(6).toString();
            scene.indexTime = query.value(7).toInt();
        }
    });
    return scene;
}

bool zqattentdancescenetable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    bool ok = zqCreateMissingTables(db, QStringLiteral("base"),
                                    {QStringLiteral("TAttendanceScene"), QStringLiteral("TAttendanceFillCheck"),
                                     QStringLiteral("TPersonnelManagement")});
    const struct
    {
        const char *column;
        const char *type;
        const char *value;
    } columns[] = {{"Type", "INTEGER", "1"}, {"StartTime", "TEXT", "''"}, {"EndTime", "TEXT", "''"}, {"IndexTime", "INTEGER", "0"}};
    for (const auto &c : columns) {
        const QString column = QString::fromLatin1(c.column);
        if (db->columnExists(QStringLiteral("TAttendanceScene"), column))
            continue;
        ok = db->upgrade(QStringLiteral("ALTER TABLE TAttendanceScene ADD %1 %2").arg(column, QLatin1String(c.type)))
            && db->upgrade(QStringLiteral("UPDATE TAttendanceScene SET %1 = %2").arg(column, QLatin1String(c.value))) && ok;
    }
    return ok;
}
