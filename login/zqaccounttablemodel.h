#pragma once

#include "zquser.h"

#include <QList>
#include <QObject>

#include <memory>

// The local accounts.
class zqaccounttablemodel : public QObject
{
    Q_OBJECT
public:
    explicit zqaccounttablemodel(QObject *parent = nullptr);
    ~zqaccounttablemodel() override;

    static QString credentialOf(const QString &password);

    zquser *getSuperUser() const;
    zquser *findUser(const QString &name) const;
    bool addUser(const zquser &user);
    // 0 logged in, -1 wrong account or password.
    int login(const QString &name, const QString &credential, bool remember, bool autoLogin, int flag);
    bool isRememberedPwdValid(const zquser *user) const;
    void reloadUsers();
    zquser *currentUser() const { return m_current; }

signals:
    void curUserChangeSingal();

private:
    QList<std::shared_ptr<zquser>> m_users;
    zquser *m_current = nullptr;
};
