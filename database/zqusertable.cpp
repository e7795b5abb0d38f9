#include "zqusertable.h"

#include "databasewrap.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqdbtransaction.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kBase = "base";
const char *const kLegacy = "dovrel security";
const char *const kColumns =
    "ID, Name, Password, Type, LoginTimes, LastLoginTime, AutoLogin, RememberPwd, PwdLength, LastLoginPwd, RightID, "
    "ChangePwd";
const char *const kTimeFormat = "yyyy-MM-dd hh:mm:ss";
const char *const kLocked = "!";

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QString::fromLatin1(kBase)); }

zquser readUser(const QSqlQuery &query, bool full)
{
    zquser user;
    user.id = query.value(0).toLongLong();
    user.name = query.value(1).toString();
    user.password = query.value(2).toString();
    user.type = query.value(3).toInt();
    user.loginTimes = query.value(4).toLongLong();
    user.lastLoginTime = query.value(5).toString();
    user.autoLogin = query.value(6).toBool();
    user.rememberPwd = query.value(7).toBool();
    user.pwdLength = query.value(8).toInt();
    user.lastLoginPwd = query.value(9).toString();
    if (full) {
        user.rightId = query.value(10).toULongLong();
        user.changePwd = query.value(11).toBool();
    } else {
        user.rightId = 1;
        user.changePwd = true;
    }
    return user;
}

QVariantList updateValues(const zquser &user)
{
    return {user.password, user.loginTimes, user.lastLoginTime, user.autoLogin, user.rememberPwd, user.pwdLength,
            user.lastLoginPwd, user.name, qint64(user.rightId), user.changePwd, user.id};
}

const char *const kUpdate = "UPDATE TUser SET Password = ?, LoginTimes = ?, LastLoginTime = ?, AutoLogin = ?, "
                            "RememberPwd = ?, PwdLength = ?, LastLoginPwd = ?, Name = ?, RightID = ?, ChangePwd = ? "
                            "WHERE ID = ?";

// The hashed form of a password kept in the reversible form of earlier versions; the legacy program's are under
// the built-in key.
QString rehashed(const QString &stored, bool legacy)
{
    if (stored.isEmpty() || zqCredentials::isHashedSecret(stored) || stored == QLatin1String(kLocked))
        return stored;
    const QString plain = legacy ? decodeDeviceText(stored, builtInPasswordKey()) : decodeDeviceText(stored);
    const QString hashed = zqCredentials::hashSecret(plain);
    return hashed.isEmpty() ? QString::fromLatin1(kLocked) : hashed;
}

} // namespace

zqusertable::zqusertable(QObject *parent)
    : QObject(parent)
{
}

const char *zqusertable::lockedPassword() { return kLocked; }

bool zqusertable::addUser(zquser &user)
{
    m_result = false;
    if (user.name.isEmpty() || !zqCredentials::isHashedSecret(user.password)) {
        qWarning() << "zqusertable::addUser: refused an account without a name or a stored password";
        user.id = 0;
        return false;
    }
    qint64 id = 0;
    bool ok = false;
    const zquser copy = user;
    base()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        ok = db->exec(QStringLiteral("INSERT INTO TUser(Name, Password, Type, LoginTimes, LastLoginTime, AutoLogin, "
                                     "PwdLength, LastLoginPwd, RightID, ChangePwd) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {copy.name, copy.password, copy.type, copy.loginTimes, copy.lastLoginTime, copy.autoLogin,
                       copy.pwdLength, copy.lastLoginPwd, qint64(copy.rightId), copy.changePwd});
        if (ok)
            id = db->lastInsertId();
    });
    user.id = ok ? id : 0;
    m_result = ok && id != 0;
    return m_result;
}

bool zqusertable::updateUser(const zquser &user)
{
    m_result = false;
    if (!zqCredentials::isHashedSecret(user.password) && user.password != QLatin1String(kLocked)) {
        qWarning() << "zqusertable::updateUser: refused an account without a stored password";
        return false;
    }
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QString::fromLatin1(kUpdate), updateValues(user))
            && db->getQuery().numRowsAffected() == 1;
    });
    m_result = ok;
    return ok;
}

bool zqusertable::deleteUser(qint64 id)
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("DELETE FROM TUser WHERE ID = ?"), {id})
            && db->getQuery().numRowsAffected() == 1;
    });
    m_result = ok;
    return ok;
}

QList<zquser> zqusertable::queryList(const QString &where, const QVariantList &values)
{
    QList<zquser> users;
    bool ok = false;
    const QString sql = QStringLiteral("SELECT %1 FROM TUser %2").arg(QLatin1String(kColumns), where);
    base()->sendSql([&](zqdatabase *db) {
        ok = db && (values.isEmpty() ? db->exec(sql) : db->exec(sql, values));
        if (!ok)
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next())
            users << readUser(query, true);
    });
    m_result = ok;
    return users;
}

QList<zquser> zqusertable::queryAllUsers() { return queryList(QString(), {}); }

QList<zquser> zqusertable::queryUsersByType() { return queryList(QStringLiteral("WHERE Type = 1"), {}); }

std::unique_ptr<zquser> zqusertable::querySuperUser()
{
    const QList<zquser> users = queryList(QStringLiteral("WHERE Type = 0 ORDER BY ID LIMIT 1"), {});
    return users.isEmpty() ? nullptr : std::make_unique<zquser>(users.first());
}

std::unique_ptr<zquser> zqusertable::queryUserByName(const QString &name)
{
    const QList<zquser> users = queryList(QStringLiteral("WHERE Name = ? ORDER BY ID LIMIT 1"), {name});
    return users.isEmpty() ? nullptr : std::make_unique<zquser>(users.first());
}

QStringList zqusertable::queryUserNames()
{
    QStringList names;
    base()->sendSql([&](zqdatabase *db) {
        // An empty time sorts last in a descending order of the text.
        if (!db || !db->exec(QStringLiteral("SELECT Name FROM TUser ORDER BY LastLoginTime DESC")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next())
            names << query.value(0).toString();
    });
    return names;
}

int zqusertable::getUserNamesByLastLogin() { return queryUserNames().size(); }

int zqusertable::countUsersOfRight(quint64 rightId)
{
    int count = -1;
    base()->sendSql([&](zqdatabase *db) {
        if (db && db->exec(QStringLiteral("SELECT count(*) FROM TUser WHERE RightID = ?"), {qint64(rightId)})
            && db->getQuery().next())
            count = db->getQuery().value(0).toInt();
    });
    return count;
}

std::unique_ptr<zquser> zqusertable::loginJob(const QString &name,
                                              const std::function<bool(const zquser &)> &matches, bool autoLogin,
                                              bool remember, const QByteArray &keepToken, QByteArray *token)
{
    std::unique_ptr<zquser> result;
    QByteArray kept;
    base()->sendSql([&](zqdatabase *db) {
        if (!db || name.isEmpty())
            return;
        zqdbtransaction transaction(db);
        const QString select =
            QStringLiteral("SELECT %1 FROM TUser WHERE Name = ? ORDER BY ID").arg(QLatin1String(kColumns));
        if (!db->exec(select, {name}))
            return;
        QList<zquser> candidates;
        while (db->getQuery().next())
            candidates << readUser(db->getQuery(), true);
        for (const zquser &candidate : qAsConst(candidates)) {
            if (!matches(candidate))
                continue;
            auto user = std::make_unique<zquser>(candidate);
            user->lastLoginTime = QLocale(QLocale::English, QLocale::UnitedStates)
                                      .toString(QDateTime::currentDateTime(), QString::fromLatin1(kTimeFormat));
            ++user->loginTimes;
            user->autoLogin = autoLogin;
            user->rememberPwd = remember;
            kept = remember ? (keepToken.isEmpty() ? zqCredentials::newToken() : keepToken) : QByteArray();
            user->lastLoginPwd = remember ? zqCredentials::tokenVerifier(kept, user->password) : QString();
            if (remember && user->lastLoginPwd.isEmpty()) {
                user->rememberPwd = false;
                kept.clear();
            }
            // A login whose counters cannot be written still succeeds; it only loses the remembered token.
            if (!db->exec(QString::fromLatin1(kUpdate), updateValues(*user))) {
                transaction.rollback();
                kept.clear();
                user->rememberPwd = false;
                user->lastLoginPwd.clear();
            }
            result = std::move(user);
            return;
        }
    });
    if (token)
        *token = kept;
    m_result = result != nullptr;
    return result;
}

std::unique_ptr<zquser> zqusertable::login(const QString &name, const QString &password, bool autoLogin,
                                           bool remember, QByteArray *token)
{
    return loginJob(
        name, [&password](const zquser &user) { return zqCredentials::verifySecret(password, user.password); },
        autoLogin, remember, QByteArray(), token);
}

std::unique_ptr<zquser> zqusertable::loginWithToken(const QString &name, const QByteArray &token, bool autoLogin,
                                                    bool remember, QByteArray *keep)
{
    return loginJob(
        name,
        [&token](const zquser &user) {
            return user.rememberPwd && zqCredentials::verifyToken(token, user.password, user.lastLoginPwd);
        },
        autoLogin, remember, token, keep);
}

bool zqusertable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    bool ok = true;
    if (!db->columnExists(QStringLiteral("TUser"), QStringLiteral("RightID"))) {
        ok = db->upgrade(QStringLiteral("ALTER TABLE TUser ADD RightID INTEGER")) && ok;
        if (!db->columnExists(QStringLiteral("TUser"), QStringLiteral("ChangePwd")))
            ok = db->upgrade(QStringLiteral("ALTER TABLE TUser ADD ChangePwd BOOL")) && ok;
        ok = db->upgrade(QStringLiteral("UPDATE TUser SET RightID = 1")) && ok;
        ok = db->upgrade(QStringLiteral("UPDATE TUser SET ChangePwd = 1")) && ok;
    }
    // Passwords of earlier versions were kept in a reversible form; they move to the hashed form once,
    // and remembered logins made with them end.
    QList<QPair<qint64, QString>> legacy;
    if (!db->exec(QStringLiteral("SELECT ID, Password FROM TUser")))
        return false;
    while (db->getQuery().next()) {
        const QString stored = db->getQuery().value(1).toString();
        if (!zqCredentials::isHashedSecret(stored) && stored != QLatin1String(kLocked))
            legacy << qMakePair(db->getQuery().value(0).toLongLong(), stored);
    }
    for (const auto &row : qAsConst(legacy)) {
        const QString hashed = row.second.isEmpty() ? QString::fromLatin1(kLocked) : rehashed(row.second, false);
        ok = db->exec(QStringLiteral("UPDATE TUser SET Password = ?, LastLoginPwd = '', RememberPwd = 0 WHERE ID = ?"),
                      {hashed, row.first})
            && ok;
    }
    return ok;
}

QList<zquser> zqusertable::queryOldUsers()
{
    QList<zquser> users;
    DataBaseWrap::getDataBase(QString::fromLatin1(kLegacy))->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("select ID, Name, Password, Type, LoginTimes, LastLoginTime, AutoLogin, "
                                            "RememberPwd, PwdLength, LastLoginPwd from TUser;")))
            return;
        while (db->getQuery().next())
            users << readUser(db->getQuery(), false);
    });
    return users;
}

bool zqusertable::addAllOldUsers(QList<zquser> &users)
{
    bool all = true;
    QList<zquser> stored;
    base()->sendSql([&](zqdatabase *db) {
        if (!db) {
            all = false;
            return;
        }
        zqdbtransaction transaction(db);
        for (zquser user : qAsConst(users)) {
            user.password = user.password.isEmpty() ? QString::fromLatin1(kLocked) : rehashed(user.password, true);
            user.lastLoginPwd.clear();
            const bool ok = db->exec(
                QStringLiteral("INSERT INTO TUser(Name, Password, Type, LoginTimes, LastLoginTime,AutoLogin, PwdLength, "
                               "LastLoginPwd, ID) values(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {user.name, user.password, user.type, user.loginTimes, user.lastLoginTime, user.autoLogin,
                 user.pwdLength, user.lastLoginPwd, user.id});
            if (ok)
                stored << user;
            else
                all = false;
        }
    });
    qDebug() << "addAllOldUsers Result:" << all;
    users = stored;
    return all;
}
