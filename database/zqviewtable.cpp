#include "zqviewtable.h"

#include "databasewrap.h"
#include "zqdbtransaction.h"

#include <QDebug>
#include <QStringList>

namespace {

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

struct ViewRow
{
    qint64 id;
    QString name;
    int layoutIndex;
    qint64 planId;
    int dwellTime;
};

bool execLogged(zqdatabase *db, const QString &sql, const QVariantList &values = QVariantList())
{
    const bool ok = values.isEmpty() ? db->exec(sql) : db->exec(sql, values);
    if (!ok)
        qDebug() << "sql errno:" << db->lastError();
    return ok;
}

} // namespace

bool zqviewtable::addView(zqview &view)
{
    const QVariantList values{view.name(), view.layoutIndex(), view.dwellTime(), view.planId()};
    qint64 id = 0;
    base()->sendSql([&](zqdatabase *db) {
        if (db && execLogged(db, QStringLiteral("INSERT INTO TView(Name,ScreenIndex, Time, CruisePlanID) VALUES(?,?,?,?)"), values))
            id = db->lastInsertId();
    });
    if (id > 0)
        view.setId(id);
    return id > 0;
}

bool zqviewtable::updateView(const zqview &view)
{
    const QVariantList values{view.name(), view.layoutIndex(), view.dwellTime(), view.planId(), view.id()};
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db
            && execLogged(db,
                          QStringLiteral("UPDATE TView SET Name = ?, ScreenIndex = ?, Time = ?, CruisePlanID = ? WHERE ID = ?"),
                          values);
    });
    return ok;
}

QString zqviewtable::viewChannelsInsert(const zqview &view)
{
    if (view.windows().isEmpty())
        return QString();
    // Only numbers the program holds go into the text.
    QStringList tuples;
    for (auto it = view.windows().cbegin(); it != view.windows().cend(); ++it)
        tuples << QStringLiteral("(%1, %2, %3, %4)").arg(it.value().first).arg(it.key()).arg(it.value().second).arg(view.id());
    return QStringLiteral("INSERT INTO TViewChannel (ChID,VideoIndex,ViewChStream,ViewID) VALUES") + tuples.join(QLatin1Char(','));
}

bool zqviewtable::insertViewChannels(const zqview &view)
{
    const QString sql = viewChannelsInsert(view);
    if (sql.isEmpty())
        return true;
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) { ok = db && db->exec(sql); });
    return ok;
}

bool zqviewtable::saveViewChannels(const zqview &view)
{
    const QString insert = viewChannelsInsert(view);
    const qint64 viewId = view.id();
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = zqdbtransaction::inOne(db, [&] {
            return execLogged(db, QStringLiteral("DELETE FROM TViewChannel WHERE ViewID = ?"), {viewId})
                && (insert.isEmpty() || db->exec(insert));
        });
    });
    return ok;
}

bool zqviewtable::deleteView(qint64 id)
{
    base()->postSql([id](zqdatabase *db) {
        if (db)
            execLogged(db, QStringLiteral("DELETE FROM TView WHERE ID = ?"), {id});
    });
    return true;
}

void zqviewtable::deleteViewsOfPlan(qint64 planId)
{
    base()->postSql([planId](zqdatabase *db) {
        if (db)
            execLogged(db, QStringLiteral("DELETE FROM TView WHERE CruisePlanID = ?"), {planId});
    });
}

bool zqviewtable::queryViews(QList<zqview *> &views, qint64 planId)
{
    QList<ViewRow> rows;
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db
            && db->exec(QStringLiteral("SELECT ID, Name, ScreenIndex, CruisePlanID, Time FROM TView WHERE CruisePlanID = %1 "
                                       "ORDER BY ID")
                            .arg(planId));
        while (ok && db->getQuery().next()) {
            const QSqlQuery &query = db->getQuery();
            rows.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toInt(),
                         query.value(3).toLongLong(), query.value(4).toInt()});
        }
    });
    // The records belong to the caller's thread, so they are made here rather than on the worker.
    for (const ViewRow &row : qAsConst(rows)) {
        auto *view = new zqview;
        view->setId(row.id);
        view->setName(row.name);
        view->setLayoutIndex(row.layoutIndex);
        view->setPlanId(row.planId);
        view->setDwellTime(row.dwellTime);
        views.append(view);
    }
    return ok;
}

bool zqviewtable::queryViewChannels(zqview::WindowMap &windows, qint64 viewId)
{
    windows.clear();
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db
            && db->exec(
                QStringLiteral("SELECT ChID, VideoIndex, ViewChStream FROM TViewChannel WHERE ViewID = %1 ORDER BY ID").arg(viewId));
        while (ok && db->getQuery().next()) {
            const QSqlQuery &query = db->getQuery();
            windows.insert(query.value(1).toLongLong(), qMakePair(query.value(0).toULongLong(), query.value(2).toULongLong()));
        }
    });
    return ok;
}
