#pragma once

#include "zquser.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class zqdatabase;

// Table TUser on "base". Every operation is a blocking job on the connection's worker; values are bound.
class zqusertable : public QObject
{
    Q_OBJECT
public:
    explicit zqusertable(QObject *parent = nullptr);

    // The record's password must be in its stored (hashed) form; the new ID goes into the record.
    bool addUser(zquser &user);
    // Writes every field but Type, by ID.
    bool updateUser(const zquser &user);
    // True once the row of that ID is gone.
    bool deleteUser(qint64 id);

    QList<zquser> queryAllUsers();
    QList<zquser> queryUsersByType(); // the ordinary users (Type 1)
    std::unique_ptr<zquser> querySuperUser();
    std::unique_ptr<zquser> queryUserByName(const QString &name);
    // Most recent login first; accounts that never logged in last.
    QStringList queryUserNames();
    int getUserNamesByLastLogin();
    int countUsersOfRight(quint64 rightId);

    // Checks the typed password and, on a match, writes the login counters back in the same transaction.
    // With remember set, *token receives a new remembered-login token whose verifier is stored; otherwise
    // the stored verifier is cleared. Null for a wrong name or password.
    std::unique_ptr<zquser> login(const QString &name, const QString &password, bool autoLogin, bool remember,
                                  QByteArray *token);
    // The same with the remembered-login token instead of the password; *keep receives the token to keep.
    std::unique_ptr<zquser> loginWithToken(const QString &name, const QByteArray &token, bool autoLogin,
                                           bool remember, QByteArray *keep);

    bool lastResult() const { return m_result; }

    // Start-up schema upgrade, inside the schema job of "base"; false when a step failed.
    static bool checkTable(zqdatabase *db);

    // Legacy migration: reads the accounts of "dovrel security" and stores them in "base" with their IDs.
    // Accounts that cannot be stored leave the list; their passwords move to the hashed form.
    QList<zquser> queryOldUsers();
    bool addAllOldUsers(QList<zquser> &users);

    // A stored password that no text matches, for accounts whose earlier password could not be read.
    static const char *lockedPassword();

private:
    std::unique_ptr<zquser> loginJob(const QString &name, const std::function<bool(const zquser &)> &matches,
                                     bool autoLogin, bool remember, const QByteArray &keepToken, QByteArray *token);
    QList<zquser> queryList(const QString &where, const QVariantList &values);

    bool m_result = false;
};
