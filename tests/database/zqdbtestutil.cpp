#include "zqdbtestutil.h"

#include "databasewrap.h"
#include "zqbatchclock.h"
#include "zqclientconfig.h"
#include "zqcrypto.h"
#include "zqlanguagetable.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

void zqDbTestInit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    zqClientConfig::instance();
    zqSetPasswordKey();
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

bool zqOpenFreshDatabases(const QString &dir)
{
    for (const char *name : {"base", "Alarm", "Local"}) {
        const QString connection = QString::fromLatin1(name);
        if (!zqOpenConnection(connection, zqCopyTemplate(connection, dir), connection == QLatin1String("base")))
            return false;
    }
    return true;
}

bool zqCloseDatabases()
{
    bool all = true;
    for (const char *name : {"base", "Alarm", "Local", "dovrel security"})
        all = DataBaseWrap::closeDataBase(QString::fromLatin1(name)) && all;
    return all;
}

void zqSetPasswordKey()
{
    const QByteArray key =
        QByteArray::fromHex(readMainString(zqClientConfig::instance()->passwordKey).toLatin1());
    aes128SetKey(reinterpret_cast<const unsigned char *>(key.constData()));
}
