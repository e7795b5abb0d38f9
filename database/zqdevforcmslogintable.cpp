#include "zqdevforcmslogintable.h"

#include "zqdatabase.h"
#include "zqtemplatetables.h"

namespace {

const char *const kTable = "TDevForCMSLogin";

// In the order later versions added them.
const struct
{
    const char *name;
    const char *type;
} kLaterColumns[] = {
    {"newP2PID", "TEXT"}, {"realport", "INTEGER"}, {"WebPort", "INTEGER"}, {"MediaPort", "INTEGER"}, {"LoginPortType", "INTEGER"},
};

} // namespace

bool zqdevforcmslogintable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    const QString table = QString::fromLatin1(kTable);
    // Files made before the template carried the table get it whole.
    if (!zqCreateMissingTables(db, QStringLiteral("base"), {table}))
        return false;
    bool ok = true;
    for (const auto &column : kLaterColumns) {
        const QString name = QString::fromLatin1(column.name);
        if (!db->columnExists(table, name))
            ok = db->upgrade(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, name, QLatin1String(column.type))) && ok;
    }
    return ok;
}
