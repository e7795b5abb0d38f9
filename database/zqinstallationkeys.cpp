#include "zqinstallationkeys.h"

#include "databasewrap.h"
#include "encryfile.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqcrypto.h"
#include "zqdbtransaction.h"
#include "zqschema.h"
#include "zqsqlcipherdriver.h"

#include <QDebug>
#include <QMessageAuthenticationCode>
#include <QSettings>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cctype>

namespace {

const char *const kBaseConnection = "base";
const char *const kTextsCheckName = "passwordKey";

// Every column holding texts of the reversible stored form; other forms in them (hashes, the locked mark) are left.
const struct
{
    const char *table;
    const char *column;
} kStoredTexts[] = {{"TDevice", "User"},          {"TDevice", "Password"},         {"TUser", "Password"},
                   {"TUserPwdSecurity", "Answer"}, {"TDevForCMSLogin", "User"}, {"TDevForCMSLogin", "Password"},
                   {"EMailTable", "Password"}};

bool isHex(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); });
}

QByteArray hexKeyBytes(const QString &setting, int bytes)
{
    return setting.size() == 2 * bytes && isHex(setting) ? QByteArray::fromHex(setting.toLatin1()) : QByteArray();
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    return zqRandomBytes(reinterpret_cast<unsigned char *>(bytes.data()), size_t(bytes.size())) == 0 ? bytes
                                                                                                     : QByteArray();
}

// Names a password key in the file without giving it away.
QString checkOf(const QByteArray &key)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash("stored device texts", key, QCryptographicHash::Sha256).toHex());
}

QString readCheck(zqdatabase *db)
{
    if (!db->tableExists(QStringLiteral("TKeyCheck"))
        || !db->exec(QStringLiteral("SELECT Value FROM TKeyCheck WHERE Name = ?"), {QLatin1String(kTextsCheckName)})
        || !db->getQuery().next())
        return QString();
    const QString check = db->getQuery().value(0).toString();
    db->getQuery().finish();
    return check;
}

bool moveColumn(zqdatabase *db, const QString &table, const QString &column, const QByteArray &from,
                const QByteArray &to, int *moved)
{
    if (!db->tableExists(table))
        return true;
    if (!db->exec(QStringLiteral("SELECT rowid, \"%1\" FROM \"%2\"").arg(column, table)))
        return false;
    QList<QPair<qint64, QString>> rows;
    while (db->getQuery().next()) {
        const QString text = reencryptDeviceText(db->getQuery().value(1).toString(), from, to);
        if (!text.isEmpty())
            rows << qMakePair(db->getQuery().value(0).toLongLong(), text);
    }
    const QString update = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(table, column);
    for (const auto &row : qAsConst(rows)) {
        if (!db->exec(update, {row.second, row.first}))
            return false;
    }
    *moved += rows.size();
    return true;
}

// Puts the stored texts of the file under target in one transaction, with the check of their key. known holds the
// keys the texts may be under; a file without a check is under unmarked, as earlier versions read it. The key the
// texts are under afterwards; empty when it is none of the known ones.
QByteArray moveStoredTexts(zqdatabase *db, const QList<QByteArray> &known, const QByteArray &unmarked,
                           const QByteArray &target)
{
    const QString check = readCheck(db);
    QByteArray source = unmarked;
    if (!check.isEmpty()) {
        const auto found = std::find_if(known.cbegin(), known.cend(), [&check](const QByteArray &key) {
            return !key.isEmpty() && checkOf(key) == check;
        });
        if (found == known.cend()) {
            qWarning() << "zqInstallationKeys: the stored device passwords are under a key this installation does not have";
            return QByteArray();
        }
        source = *found;
        if (source == target)
            return target;
    }
    zqdbtransaction transaction(db);
    bool ok = transaction.isBegun();
    if (ok && !db->tableExists(QStringLiteral("TKeyCheck")))
        ok = db->exec(zqSchema::keyCheckTable());
    int moved = 0;
    if (source != target) {
        for (const auto &texts : kStoredTexts) {
            if (!ok)
                break;
            ok = moveColumn(db, QLatin1String(texts.table), QLatin1String(texts.column), source, target, &moved);
        }
    }
    ok = ok
        && db->exec(QStringLiteral("INSERT OR REPLACE INTO TKeyCheck(Name, Value) VALUES(?, ?)"),
                    {QLatin1String(kTextsCheckName), checkOf(target)});
    if (!ok) {
        qWarning() << "zqInstallationKeys: the stored device passwords were not moved:" << db->lastError();
        transaction.rollback();
        return source;
    }
    if (!transaction.commit())
        return source;
    if (moved > 0)
        qInfo() << "zqInstallationKeys:" << moved << "stored texts moved to the installation's password key";
    return target;
}

} // namespace

QString zqInstallationKeys::rawDatabaseKey(const QByteArray &bytes)
{
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

bool zqInstallationKeys::isRawDatabaseKey(const QString &key)
{
    return key.size() == 2 * kDatabaseKeyBytes + 3 && key.startsWith(QLatin1String("x'"))
        && key.endsWith(QLatin1Char('\'')) && isHex(key.mid(2, 2 * kDatabaseKeyBytes));
}

QByteArray zqInstallationKeys::passwordKeyBytes(const QString &setting)
{
    return hexKeyBytes(setting, kPasswordKeyBytes);
}

QByteArray zqInstallationKeys::fileKeyBytes(const QString &setting) { return hexKeyBytes(setting, kFileKeyBytes); }

bool zqInstallationKeys::prepare()
{
    const zqClientConfig *config = zqClientConfig::instance();
    QSettings *settings = getMainSettings();
    if (!config || !settings || !makeMainSettingsPrivate()) {
        qWarning() << "zqInstallationKeys::prepare: the main settings cannot be made owner-only";
        return false;
    }
    // A new key already waiting may be the one the files are under: it is never replaced.
    bool made = false;
    if (!isRawDatabaseKey(readMainString(config->databaseKey)) && readMainString(config->newDatabaseKey).isEmpty()) {
        const QByteArray bytes = randomBytes(kDatabaseKeyBytes);
        if (bytes.isEmpty())
            return false;
        settings->setValue(config->newDatabaseKey.key, rawDatabaseKey(bytes));
        made = true;
    }
    const QByteArray passwordKey = passwordKeyBytes(readMainString(config->passwordKey));
    if ((passwordKey.isEmpty() || passwordKey == builtInPasswordKey())
        && readMainString(config->newPasswordKey).isEmpty()) {
        const QByteArray bytes = randomBytes(kPasswordKeyBytes);
        if (bytes.isEmpty())
            return false;
        settings->setValue(config->newPasswordKey.key, QString::fromLatin1(bytes.toHex()));
        made = true;
    }
    // Nothing sealed by the file cipher is moved: what the built-in key sealed stays readable under it.
    QByteArray fileKey = fileKeyBytes(readMainString(config->fileKey));
    if (fileKey.isEmpty() || fileKey == encryFile::builtInKey()) {
        fileKey = randomBytes(kFileKeyBytes);
        if (fileKey.isEmpty())
            return false;
        settings->setValue(config->fileKey.key, QString::fromLatin1(fileKey.toHex()));
        made = true;
    }
    if (made) {
        settings->sync();
        // A key not kept would seal what the next start cannot open.
        if (settings->status() != QSettings::NoError) {
            qWarning() << "zqInstallationKeys::prepare: cannot write" << settings->fileName();
            return false;
        }
        qInfo() << "zqInstallationKeys::prepare: new keys made for this installation";
    }
    return encryFile::instance()->setKey(fileKey);
}

bool zqInstallationKeys::finish()
{
    const zqClientConfig *config = zqClientConfig::instance();
    QSettings *settings = getMainSettings();
    if (!config || !settings)
        return false;
    const QByteArray builtIn = builtInPasswordKey();
    const QByteArray current = passwordKeyBytes(readMainString(config->passwordKey));
    const QByteArray waiting = passwordKeyBytes(readMainString(config->newPasswordKey));
    const QByteArray target = !waiting.isEmpty() ? waiting : !current.isEmpty() ? current : builtIn;
    const QString waitingDatabaseKey = readMainString(config->newDatabaseKey);

    bool underFirstKey = false;
    QByteArray textsKey;
    DataBaseWrap::getDataBase(QString::fromLatin1(kBaseConnection))->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        underFirstKey = db->hasFirstKey();
        textsKey = moveStoredTexts(db, {target, current, builtIn}, current.isEmpty() ? builtIn : current, target);
    });
    // Until the texts are moved, they are read and written under the key they are under.
    const QByteArray inUse = textsKey.isEmpty() ? target : textsKey;
    aes128SetKey(reinterpret_cast<const unsigned char *>(inUse.constData()));

    if (underFirstKey && !waitingDatabaseKey.isEmpty()) {
        settings->setValue(config->databaseKey.key, waitingDatabaseKey);
        settings->remove(config->newDatabaseKey.key);
    }
    if (textsKey == target && !waiting.isEmpty()) {
        settings->setValue(config->passwordKey.key, QString::fromLatin1(waiting.toHex()));
        settings->remove(config->newPasswordKey.key);
    }
    settings->sync();
    const bool ok = underFirstKey && textsKey == target && settings->status() == QSettings::NoError;
    if (!ok)
        qWarning() << "zqInstallationKeys::finish: the keys of" << (underFirstKey ? "the stored passwords" : "base.db")
                   << "are left for the next start";
    return ok;
}

namespace {

const char *const kExchangeSchema = "exchange";

bool failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The stored texts of one schema of a connection moved from one key to another, row by row.
bool moveSchemaTexts(QSqlQuery &query, const QString &schema, const QByteArray &from, const QByteArray &to)
{
    for (const auto &texts : kStoredTexts) {
        const QString table = QLatin1String(texts.table);
        const QString column = QLatin1String(texts.column);
        if (!query.exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type='table' AND name='%2'")
                            .arg(schema, table))
            || !query.next())
            return false;
        if (query.value(0).toInt() == 0)
            continue;
        if (!query.exec(QStringLiteral("SELECT rowid, \"%1\" FROM %2.\"%3\"").arg(column, schema, table)))
            return false;
        QList<QPair<qint64, QString>> rows;
        while (query.next()) {
            const QString text = reencryptDeviceText(query.value(1).toString(), from, to);
            if (!text.isEmpty())
                rows << qMakePair(query.value(0).toLongLong(), text);
        }
        query.finish();
        for (const auto &row : qAsConst(rows)) {
            query.prepare(QStringLiteral("UPDATE %1.\"%2\" SET \"%3\" = ? WHERE rowid = ?").arg(schema, table, column));
            query.addBindValue(row.second);
            query.addBindValue(row.first);
            if (!query.exec())
                return false;
        }
    }
    return true;
}

QByteArray textsKeyInUse()
{
    const QByteArray current = zqInstallationKeys::passwordKeyBytes(readMainString(zqClientConfig::instance()->passwordKey));
    return current.isEmpty() ? builtInPasswordKey() : current;
}

} // namespace

bool zqInstallationKeys::writeExchangeCopy(zqdatabase *base, const QString &path, const QString &copyKey,
                                           const QByteArray &textKey, QString *error)
{
    if (!base || !base->isOpen() || copyKey.isEmpty() || textKey.size() != kPasswordKeyBytes)
        return failWith(error, QStringLiteral("no open base connection or no key"));
    QFile::remove(path);
    QSqlQuery query(base->getDatabase());
    query.prepare(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(QLatin1String(kExchangeSchema)));
    query.addBindValue(path);
    query.addBindValue(copyKey);
    if (!query.exec())
        return failWith(error, query.lastError().text());
    const QString schema = QLatin1String(kExchangeSchema);
    bool ok = query.exec(QStringLiteral("SELECT sqlcipher_export('%1')").arg(schema));
    ok = ok && moveSchemaTexts(query, schema, textsKeyInUse(), textKey);
    ok = ok && query.exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type='table' AND name='TKeyCheck'")
                              .arg(schema))
        && query.next();
    if (ok && query.value(0).toInt() > 0) {
        query.finish();
        ok = query.exec(QStringLiteral("DELETE FROM %1.TKeyCheck WHERE Name = '%2'").arg(schema, QLatin1String(kTextsCheckName)));
    }
    const QString why = ok ? QString() : query.lastError().text();
    query.finish();
    const bool detached = query.exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
    if (!ok || !detached) {
        QFile::remove(path);
        return failWith(error, why.isEmpty() ? query.lastError().text() : why);
    }
    return true;
}

bool zqInstallationKeys::adoptExchangeCopy(const QString &path, const QString &copyKey, const QByteArray &textKey,
                                           QString *error)
{
    const QStringList keys = databaseKeyCandidates();
    if (keys.isEmpty() || keys.first().isEmpty() || textKey.size() != kPasswordKeyBytes)
        return failWith(error, QStringLiteral("no key"));
    zqRegisterSqlDrivers();
    if (zqRekeyDatabaseFile(path, copyKey.toUtf8(), keys.first().toUtf8(), error) != zqRekeyResult::Done)
        return false;
    const QString name = QStringLiteral("zqexchangecopy");
    bool ok = false;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), name);
        db.setDatabaseName(path);
        db.setPassword(keys.first());
        db.setConnectOptions(QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher"));
        if (db.open()) {
            QSqlQuery query(db);
            const QByteArray builtIn = builtInPasswordKey();
            ok = db.transaction() && moveSchemaTexts(query, QStringLiteral("main"), textKey, builtIn);
            if (ok && !db.tables().contains(QStringLiteral("TKeyCheck")))
                ok = query.exec(zqSchema::keyCheckTable());
            if (ok) {
                query.prepare(QStringLiteral("INSERT OR REPLACE INTO TKeyCheck(Name, Value) VALUES(?, ?)"));
                query.addBindValue(QLatin1String(kTextsCheckName));
                query.addBindValue(checkOf(builtIn));
                ok = query.exec();
            }
            why = query.lastError().text();
            query.finish();
            ok = ok ? db.commit() : (db.rollback(), false);
            db.close();
        } else {
            why = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok || failWith(error, why);
}
