#include "zqtemplatetables.h"

#include "zqdatabase.h"
#include "zqschema.h"

#include <QRegularExpression>

namespace {

// The table a template statement makes or fills, empty for any other statement.
QString tableOf(const QString &sql)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:CREATE TABLE (?:IF NOT EXISTS )?|INSERT INTO )\"?(\\w+)\"?\\s*\\("));
    const QRegularExpressionMatch match = pattern.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

bool zqCreateMissingTables(zqdatabase *db, const QString &connection, const QStringList &tables)
{
    if (!db)
        return false;
    QStringList missing;
    for (const QString &table : tables) {
        if (!db->tableExists(table))
            missing << table;
    }
    if (missing.isEmpty())
        return true;
    bool ok = true;
    for (const QString &sql : zqSchema::statements(connection)) {
        if (missing.contains(tableOf(sql)))
            ok = db->upgrade(sql) && ok;
    }
    return ok;
}
