#include "zqalarmandmanualschedule.h"

#include "databasewrap.h"
#include "zqlocalrecordplan.h"
#include "zqtemplatetables.h"

#include <QDebug>

namespace {
DataBaseWrap *localDb() { return DataBaseWrap::getDataBase(QStringLiteral("Local")); }
} // namespace

bool zqalarmandmanualschedule::addSchedules(const zqLocalRecordPlan &plan)
{
    bool ok = false;
    const QVariantList values{plan.channelId, bool(plan.IsChecked), bool(plan.IsStart)};
    localDb()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("INSERT INTO TAlarmAndManualSchedule( ChannelID, IsChecked, IsStart) "
                                           "VALUES (?,?,?)"),
                            values);
        if (db && !ok)
            qDebug() << "zqalarmandmanualschedule::addSchedules: sql errno:" << db->lastError();
    });
    return ok;
}

bool zqalarmandmanualschedule::querySchedules(QList<zqLocalRecordPlan *> &list)
{
    bool ok = false;
    struct Row
    {
        quint64 channelId;
        bool checked;
        bool started;
    };
    QList<Row> rows;
    localDb()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("SELECT ChannelID, IsChecked, IsStart FROM TAlarmAndManualSchedule;"));
        if (!ok)
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next())
            rows << Row{query.value(0).toULongLong(), query.value(1).toBool(), query.value(2).toBool()};
    });
    // The records are made here so that they belong to the caller's thread.
    for (const Row &row : qAsConst(rows)) {
        auto *plan = new zqLocalRecordPlan;
        plan->channelId = row.channelId;
        plan->IsChecked = row.checked ? 1 : 0;
        plan->IsStart = row.started ? 1 : 0;
        list << plan;
    }
    return ok;
}

bool zqalarmandmanualschedule::checkTable(zqdatabase *db)
{
    return db
           && zqCreateMissingTables(db, QStringLiteral("Local"),
                                    {QStringLiteral("TAlarmAndManualSchedule"), QStringLiteral("TLocalAlarmRecordFileInfo"),
                                     QStringLiteral("TLocalManualRecordFileInfo")});
}
