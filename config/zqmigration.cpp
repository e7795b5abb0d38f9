#include "zqmigration.h"
#include "zqclientconfig.h"
#include "zqsqlcipherdriver.h"

#include <QDebug>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

const char *const kCipherDriverName = "SQLITECIPHER";

namespace {

const char *const kBackupConnection = "sqlite_connection_back";
const char *const kNewConnection = "sqlite_connection";

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

struct ColumnInfo
{
    QStringList names;
    QStringList types;
};

bool readColumns(QSqlQuery &query, const QString &table, ColumnInfo &out)
{
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table))))
        return false;
    while (query.next()) {
        out.names << query.value(1).toString();
        out.types << query.value(2).toString();
    }
    return true;
}

// A connection that opened but cannot be read (wrong key, not a database) must not pass as empty.
bool isReadable(QSqlDatabase &db)
{
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next();
}

} // namespace

bool mergeOldIni(const QString &newIniPath, const QString &backupIniPath, bool removeBackup)
{
    QFile backupFile(backupIniPath);
    if (!backupFile.exists())
        return true;
    if (!backupFile.open(QIODevice::ReadOnly)) {
        qWarning() << "mergeOldIni: cannot read the backup settings" << backupIniPath;
        return false;
    }
    backupFile.close();

    QSettings newSettings(newIniPath, QSettings::IniFormat);
    QSettings backup(backupIniPath, QSettings::IniFormat);
    if (backup.status() != QSettings::NoError) {
        qWarning() << "mergeOldIni: the backup settings are not an ini file, kept" << backupIniPath;
        return false;
    }
    const QStringList newKeys = newSettings.allKeys();
    QStringList backupKeys = backup.allKeys();

    const QString current = QStringLiteral("function-customize/LanguageCurrent");
    if (backupKeys.contains(current)) {
        const unsigned int mask = settingToUInt(newSettings.value(QStringLiteral("function-customize/LanguageMask"), 1u));
        const unsigned int language = settingToUInt(backup.value(current, 1u));
        if (mask & language)
            newSettings.setValue(current, language);
    }

    const QSet<QString> ownKeys(newKeys.cbegin(), newKeys.cend());
    for (const QString &key : qAsConst(backupKeys)) {
        if (!ownKeys.contains(key))
            newSettings.setValue(key, backup.value(key));
    }
    newSettings.sync();
    if (newSettings.status() != QSettings::NoError) {
        qWarning() << "mergeOldIni: cannot write" << newIniPath << "- backup kept";
        return false;
    }
    if (removeBackup && !QFile::remove(backupIniPath))
        qWarning() << "mergeOldIni: cannot remove the merged backup" << backupIniPath;
    return true;
}

bool copyTableRows(QSqlQuery &backupQuery, QSqlQuery &newQuery, const QString &table)
{
    ColumnInfo from;
    ColumnInfo to;
    if (!readColumns(backupQuery, table, from) || !readColumns(newQuery, table, to))
        return false;

    const QString quotedTable = quoteIdentifier(table);
    QString columnList;
    if (from.names != to.names) {
        QStringList quoted;
        for (const QString &name : qAsConst(from.names)) {
            if (!to.names.contains(name))
                return false;
            quoted << quoteIdentifier(name);
        }
        columnList = QStringLiteral(" (%1)").arg(quoted.join(QLatin1Char(',')));
    }
    QStringList marks;
    for (int i = 0; i < from.names.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert =
        QStringLiteral("INSERT INTO %1%2 VALUES (%3)").arg(quotedTable, columnList, marks.join(QLatin1Char(',')));

    QStringList same;
    for (const QString &name : qAsConst(from.names))
        same << quoteIdentifier(name) + QStringLiteral(" IS ?");
    const QString identical =
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(quotedTable, same.join(QStringLiteral(" AND ")));

    if (!backupQuery.exec(QStringLiteral("SELECT * FROM %1").arg(quotedTable)))
        return false;
    while (backupQuery.next()) {
        if (!newQuery.prepare(insert))
            return false;
        for (int i = 0; i < from.names.size(); ++i) {
            const QVariant v = backupQuery.value(i);
            if (from.types.at(i) == QLatin1String("INTEGER"))
                newQuery.bindValue(i, v.isNull() ? qint64(0) : v.toLongLong());
            else if (v.userType() == QMetaType::QByteArray)
                newQuery.bindValue(i, v); // binary values stay bytes
            else
                newQuery.bindValue(i, v.isNull() ? QString(QLatin1String("")) : v.toString());
        }
        if (newQuery.exec())
            continue;
        // The template ships some rows of its own (the tree's roots, the built-in rights group); the same row
        // in the backup is no conflict.
        if (!newQuery.prepare(identical))
            return false;
        for (int i = 0; i < from.names.size(); ++i)
            newQuery.bindValue(i, backupQuery.value(i));
        if (!newQuery.exec() || !newQuery.next() || newQuery.value(0).toInt() == 0)
            return false;
    }
    return true;
}

void closeMergeConnection()
{
    for (const char *name : {kBackupConnection, kNewConnection}) {
        const QString connection = QString::fromLatin1(name);
        if (!QSqlDatabase::contains(connection))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

bool mergeOldDatabase(const QString &newDbPath, const QString &backupDbPath, bool removeBackupOnFailure)
{
    // The backup is kept whatever happens: a file that could not be merged must not be lost.
    Q_UNUSED(removeBackupOnFailure)
    if (!QFile::exists(backupDbPath))
        return true;
    zqRegisterSqlDrivers();
    const QString driver = QString::fromLatin1(kCipherDriverName);

    bool ok = false;
    {
        QSqlDatabase backup = QSqlDatabase::addDatabase(driver, QString::fromLatin1(kBackupConnection));
        backup.setDatabaseName(backupDbPath);
        backup.setConnectOptions(QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher"));
        // An earlier version left it under the built-in key, this installation under its own.
        bool readable = false;
        for (const QString &key : databaseKeyCandidates()) {
            backup.setPassword(key);
            readable = backup.open() && isReadable(backup);
            if (readable)
                break;
            backup.close();
        }
        QSqlDatabase fresh = QSqlDatabase::addDatabase(driver, QString::fromLatin1(kNewConnection));
        fresh.setDatabaseName(newDbPath);

        if (!readable) {
            qWarning() << "mergeOldDatabase: cannot read the backup database, kept" << backupDbPath;
        } else if (!fresh.open() || !isReadable(fresh)) {
            qWarning() << "mergeOldDatabase: cannot open the new database" << newDbPath;
        } else {
            QStringList tables = backup.tables();
            const QStringList freshTables = fresh.tables();
            tables.removeAll(QStringLiteral("sqlite_sequence"));
            tables.removeAll(QStringLiteral("sqlite_stat1"));
            ok = true;
            for (const QString &table : qAsConst(tables)) {
                if (table.contains(QLatin1String("old"), Qt::CaseInsensitive) || !freshTables.contains(table))
                    continue;
                QSqlQuery from(backup);
                QSqlQuery to(fresh);
                if (!copyTableRows(from, to, table)) {
                    qWarning() << "mergeOldDatabase: table" << table << "not copied:" << to.lastError().text();
                    ok = false;
                    break;
                }
            }
        }
    }
    closeMergeConnection();
    return ok;
}
