#pragma once

#include "zquser.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

// The one model of the local accounts the logged-in user may see, and the only place where a local account
// logs in. Administrator first, then the ordinary users; an ordinary user sees only itself.
class zqaccounttablemodel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kDeletableRole = Qt::UserRole + 1;
    static constexpr int kNotProtectedRole = Qt::UserRole + 2;
    static constexpr int kColumnCount = 6;
    // Results of login.
    static constexpr int kLoggedIn = 0;
    static constexpr int kWrongCredentials = -1;
    static constexpr int kDeclined = 1;

    explicit zqaccounttablemodel(QObject *parent = nullptr);
    ~zqaccounttablemodel() override;

    // The typed password (trimmed by the caller). Remember keeps a random token, never the password.
    int login(const QString &name, const QString &password, bool autoLogin, bool remember, bool switchUser);
    // The remembered login of the account instead of a typed password.
    int loginRemembered(const QString &name, bool autoLogin, bool remember, bool switchUser);
    // Whether the account's remembered login still holds: a token was kept for it and its password has not
    // changed since.
    bool isRememberedPwdValid(const zquser *user) const;

    std::unique_ptr<zquser> getSuperUser() const;
    // The record's password must be in its stored form; true once the row was added.
    bool addUser(const zquser &user);
    bool modifyUser(int row, const zquser &user);
    // Deletes the account of the row by its ID; true once it is gone.
    bool deleteUser(int row);
    bool deleteCheckedUsers();
    zquser *userAt(int row) const;
    bool userNameExists(const QString &name) const;
    void loadVisibleUsers();
    void reloadUsers();
    void updateUser(const zquser &user);
    void getUserNames(QStringList &names) const;
    const zquser *getUserNameById(qint64 id) const;
    void updateHeaderCheckState();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void checkStateChange(Qt::CheckState state);

signals:
    void dataChangeToheader(Qt::CheckState state);
    void curUserChangeSingal();
    // For the log writer: a login, the logout of the account switched away from, a deleted account.
    void userLoggedIn(const QString &name);
    void userLoggedOut(const QString &name);
    void userDeleted(qint64 id, const QString &name);

private:
    int finishLogin(std::unique_ptr<zquser> user, bool remember, const QByteArray &token, bool switchUser);
    static bool isProtected(const zquser &user);

    QStringList m_headers;
    QList<std::shared_ptr<zquser>> m_users;
};
