#include "zqcuruserright.h"
#include "zquser.h"

zqCurUserRight::zqCurUserRight(const zquser *user, QObject *parent)
    : QObject(parent)
    , m_user(user)
{
}

bool zqCurUserRight::isAdministrator() const { return m_user && m_user->type == 0; }

bool zqCurUserRight::hasRight(int bit) const
{
    // Rights groups come with the accounts database; until then only the administrator passes.
    Q_UNUSED(bit)
    return isAdministrator();
}
