#include "zqaccounttablemodel.h"

#include <QCryptographicHash>

zqaccounttablemodel::zqaccounttablemodel(QObject *parent)
    : QObject(parent)
{
}

zqaccounttablemodel::~zqaccounttablemodel() = default;

QString zqaccounttablemodel::credentialOf(const QString &password)
{
    if (password.isEmpty())
        return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

zquser *zqaccounttablemodel::getSuperUser() const
{
    for (const auto &user : m_users) {
        if (user->type == 0)
            return user.get();
    }
    return nullptr;
}

zquser *zqaccounttablemodel::findUser(const QString &name) const
{
    for (const auto &user : m_users) {
        if (user->name == name)
            return user.get();
    }
    return nullptr;
}

bool zqaccounttablemodel::addUser(const zquser &user)
{
    if (user.name.isEmpty() || user.password.isEmpty() || findUser(user.name))
        return false;
    auto added = std::make_shared<zquser>(user);
    added->id = m_users.isEmpty() ? 1 : m_users.last()->id + 1;
    m_users.append(added);
    return true;
}

int zqaccounttablemodel::login(const QString &name, const QString &credential, bool remember, bool autoLogin,
                               int flag)
{
    Q_UNUSED(flag)
    zquser *user = findUser(name);
    if (!user || credential.isEmpty() || user->password != credential)
        return -1;
    user->rememberPwd = remember;
    user->autoLogin = autoLogin;
    user->lastLoginPwd = credential;
    user->lastLoginTime = QDateTime::currentDateTime();
    ++user->loginCount;
    m_current = user;
    emit curUserChangeSingal();
    return 0;
}

bool zqaccounttablemodel::isRememberedPwdValid(const zquser *user) const
{
    return user && !user->password.isEmpty() && user->lastLoginPwd == user->password;
}

void zqaccounttablemodel::reloadUsers() {}
