#include "zqdbtestutil.h"

#include "databasewrap.h"
#include "zqbatchclock.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqinstallationkeys.h"
#include "zqlanguagetable.h"
#include "zqschema.h"
#include "zqsqlcipherdriver.h"
#include "zqtesthome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

void zqDbTestInit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    zqClientConfig::instance();
    zqInstallationKeys::prepare();
    // New password hashes take the fewest rounds allowed: the tests check their form, not their cost.
    if (QSettings *settings = getMainSettings()) {
        settings->setValue(zqClientConfig::instance()->passwordHashIterations.key, 1000);
        settings->sync();
    }
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
}

QString zqCopyTemplate(const QString &connection, const QString &dir, const QString &fileName)
{
    const QString target = QDir(dir).filePath(fileName.isEmpty() ? connection + QStringLiteral(".db") : fileName);
    QFile::remove(target);
    const QString from = QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/sqldatabase/") + connection
        + QStringLiteral(".db");
    if (!QFile::copy(from, target))
        return QString();
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

DataBaseWrap *zqOpenConnection(const QString &name, const QString &path, bool createKey, zqBatchClock *clock)
{
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(name);
    wrap->setCreateKey(createKey);
    if (clock)
        wrap->setBatchClock(clock);
    wrap->open(path);
    return wrap->isOpen() ? wrap : nullptr;
}

QVariantList zqQueryColumn(const QString &name, const QString &sql, const QVariantList &values)
{
    QVariantList rows;
    DataBaseWrap::getDataBase(name)->sendSql([&](zqdatabase *db) {
        if (!db || !(values.isEmpty() ? db->exec(sql) : db->exec(sql, values)))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next())
            rows << query.value(0);
    });
    return rows;
}

bool zqExec(const QString &name, const QString &sql, const QVariantList &values)
{
    bool ok = false;
    DataBaseWrap::getDataBase(name)->sendSql(
        [&](zqdatabase *db) { ok = db && (values.isEmpty() ? db->exec(sql) : db->exec(sql, values)); });
    return ok;
}

namespace {

// Drops everything of the connection's file and builds the template's tables and rows again.
bool rebuild(const QString &connection)
{
    bool ok = false;
    DataBaseWrap::getDataBase(connection)->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        ok = db->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        QStringList drops;
        if (ok && db->exec(QStringLiteral("SELECT 'DROP TRIGGER temp.\"' || name || '\"' FROM sqlite_temp_master WHERE type = 'trigger' "
                                          "UNION ALL SELECT 'DROP ' || upper(type) || ' \"' || name || '\"' FROM sqlite_master "
                                          "WHERE type IN ('view', 'table') AND name NOT LIKE 'sqlite%' ORDER BY 1 DESC"))) {
            while (db->getQuery().next())
                drops << db->getQuery().value(0).toString();
        }
        for (const QString &sql : qAsConst(drops))
            ok = ok && db->exec(sql);
        if (db->tableExists(QStringLiteral("sqlite_sequence")))
            ok = ok && db->exec(QStringLiteral("DELETE FROM sqlite_sequence"));
        for (const QString &sql : zqSchema::statements(connection))
            ok = ok && db->exec(sql);
        ok = db->exec(QStringLiteral("PRAGMA foreign_keys = ON")) && ok;
    });
    return ok;
}

} // namespace

bool zqOpenFreshDatabases(const QString &dir)
{
    DataBaseWrap::closeDataBase(QStringLiteral("dovrel security"), 60000);
    for (const char *name : {"base", "Alarm", "Local"}) {
        const QString connection = QString::fromLatin1(name);
        if (DataBaseWrap::getDataBase(connection)->isRunning()) {
            if (!rebuild(connection))
                return false;
        } else if (!zqOpenConnection(connection, zqCopyTemplate(connection, dir), connection == QLatin1String("base"))) {
            return false;
        } else if (connection == QLatin1String("base") && !zqInstallationKeys::finish()) {
            return false;
        }
    }
    return true;
}

bool zqCloseDatabases()
{
    bool all = true;
    for (const char *name : {"base", "Alarm", "Local", "dovrel security"})
        all = DataBaseWrap::closeDataBase(QString::fromLatin1(name), 60000) && all;
    return all;
}

QVariantList zqQueryFile(const QString &path, const QString &key, const QStringList &statements, const QString &options,
                         const QString &snapshot)
{
    zqRegisterSqlDrivers();
    const QString name = QStringLiteral("zq_probe");
    QVariantList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), name);
        db.setDatabaseName(path);
        db.setPassword(key);
        db.setConnectOptions(options);
        if (db.open()) {
            QSqlQuery query(db);
            for (const QString &sql : statements) {
                if (!query.exec(sql)) {
                    rows = {QStringLiteral("failed: ") + sql};
                    break;
                }
                while (query.next())
                    rows << query.value(0);
            }
            for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
                if (!snapshot.isEmpty() && !QFile::copy(path + suffix, snapshot + suffix))
                    rows << QStringLiteral("not copied");
            }
        } else {
            rows = {QStringLiteral("not opened")};
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

bool zqReadsWithKey(const QString &path, const QString &key) { return zqQueryFile(path, key, {}).isEmpty(); }

QStringList zqEarlierTexts()
{
    return {QStringLiteral("operator"),  QStringLiteral("nvr-pass-17"), QStringLiteral("oldpass12"),
            QStringLiteral("blue"),      QStringLiteral("viewer"),      QStringLiteral("cam-pass-9")};
}

const char *const kEarlierTextsQuery = "SELECT User FROM TDevice UNION ALL SELECT Password FROM TDevice UNION ALL "
                                       "SELECT Password FROM TUser UNION ALL SELECT Answer FROM TUserPwdSecurity UNION ALL "
                                       "SELECT User FROM TDevForCMSLogin UNION ALL SELECT Password FROM TDevForCMSLogin";

bool zqWriteEarlierBase(const QString &path, const QString &dbKey, const QByteArray &passwordKey)
{
    if (zqCopyTemplate(QStringLiteral("base"), QFileInfo(path).path(), QFileInfo(path).fileName()).isEmpty())
        return false;
    QStringList stored;
    for (const QString &text : zqEarlierTexts())
        stored << QLatin1Char('\'') + encodeDeviceText(text, passwordKey) + QLatin1Char('\'');
    // Written plain and then keyed: one key derivation less than writing under the key.
    const QStringList statements{
        QStringLiteral("DROP TABLE TKeyCheck"),
        QStringLiteral("INSERT INTO TDevice(ID, Name, User, Password) VALUES(1, 'nvr', %1, %2)").arg(stored[0], stored[1]),
        QStringLiteral("INSERT INTO TUser(Name, Password, Type) VALUES('admin', %1, 0)").arg(stored[2]),
        QStringLiteral("INSERT INTO TUserPwdSecurity(QuestionID, Answer) VALUES(1, %1)").arg(stored[3]),
        QStringLiteral("INSERT INTO TDevForCMSLogin(IP, Port, User, Password) VALUES('10.0.0.9', 34567, %1, %2)")
            .arg(stored[4], stored[5])};
    return zqQueryFile(path, QString(), statements).isEmpty()
        && zqRekeyDatabaseFile(path, QByteArray(), dbKey.toUtf8()) == zqRekeyResult::Done;
}
