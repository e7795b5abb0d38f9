#pragma once

#include "tnright.h"
#include "zqclientmsgpopup.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqlogintestutil.h"
#include "zqrighttable.h"

// Driving the account and rights pages through their real widgets over a real "base".
namespace zqAccountsTest {

// Once per program: the encrypted "base" is slow to open.
inline bool openDatabases(const QString &dir)
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    return zqOpenFreshDatabases(dir);
}

// No accounts, no channel rights, no groups but the built-in one.
inline bool clearAccountTables()
{
    const QString base = QStringLiteral("base");
    return zqExec(base, QStringLiteral("DELETE FROM TUser")) && zqExec(base, QStringLiteral("DELETE FROM TChannelRight"))
        && zqExec(base, QStringLiteral("DELETE FROM TRight WHERE ID <> 1"));
}

// A rights group stored in TRight; its ID.
inline qint64 addGroup(const QString &name, quint64 bits = 0)
{
    TNRight group;
    group.name = name;
    group.right = bits;
    zqrighttable().addRight(group);
    return group.id;
}

using ::child;
using ::type;
using ::whenShown;

// The pop-up keeps its last message; a marker stands for none.
inline QString noPopup() { return QStringLiteral("(no message)"); }

inline QString popupText()
{
    const QString message = zqclientmsgpopup::getInstance()->message();
    return message == noPopup() ? QString() : message;
}

inline void clearPopup()
{
    zqclientmsgpopup::getInstance()->showMessage(noPopup(), false, 0, 0, 0);
    zqclientmsgpopup::getInstance()->close();
}

} // namespace zqAccountsTest
