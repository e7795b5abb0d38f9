#include "zqcruiseplantable.h"

#include "databasewrap.h"
#include "zqcruiseplan.h"
#include "zqtemplatetables.h"

#include <QDebug>

namespace {

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

struct PlanRow
{
    qint64 id;
    QString name;
    bool isDefault;
};

} // namespace

bool zqcruiseplantable::addPlan(zqcruiseplan &plan)
{
    const QVariantList values{plan.name(), plan.isDefault()};
    qint64 id = 0;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        if (db->exec(QStringLiteral("INSERT INTO TCruisePlan(Name, bDefault) VALUES(?, ?)"), values))
            id = db->lastInsertId();
        else
            qDebug() << "sql errno:" << db->lastError();
    });
    if (id > 0)
        plan.setId(id);
    return id > 0;
}

bool zqcruiseplantable::renamePlan(const zqcruiseplan &plan)
{
    const QVariantList values{plan.name(), plan.id()};
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("UPDATE TCruisePlan SET Name = ? WHERE ID = ?"), values);
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

void zqcruiseplantable::deletePlan(qint64 id)
{
    base()->postSql([id](zqdatabase *db) {
        if (db && !db->exec(QStringLiteral("DELETE FROM TCruisePlan WHERE ID = ?"), {id}))
            qDebug() << "sql errno:" << db->lastError();
    });
}

bool zqcruiseplantable::queryPlans(QList<zqcruiseplan *> &plans)
{
    QList<PlanRow> rows;
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("SELECT ID, Name, bDefault FROM TCruisePlan ORDER BY ID"));
        while (ok && db->getQuery().next()) {
            const QSqlQuery &query = db->getQuery();
            rows.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toBool()});
        }
    });
    // The records belong to the caller's thread, so they are made here rather than on the worker.
    for (const PlanRow &row : qAsConst(rows)) {
        auto *plan = new zqcruiseplan;
        plan->setId(row.id);
        plan->setName(row.name);
        plan->setDefault(row.isDefault);
        plans.append(plan);
    }
    return ok;
}

bool zqcruiseplantable::checkTable(zqdatabase *db)
{
    return zqCreateMissingTables(db, QStringLiteral("base"),
                                 {QStringLiteral("TCruisePlan"), QStringLiteral("TView"), QStringLiteral("TViewChannel")});
}
