#pragma once

#include <QString>

// One local account, a row of TUser.
struct zquser
{
    qint64 id = 0;
    quint64 rightId = 1;   // rights group; 1 is the built-in group
    int type = 1;          // 0 administrator, 1 ordinary user
    qint64 loginTimes = 0;
    QString name;
    QString password;      // salted hash; never the password itself
    QString lastLoginTime; // "yyyy-MM-dd hh:mm:ss", empty before the first login
    bool autoLogin = false;
    bool rememberPwd = false;
    int pwdLength = 0;
    QString lastLoginPwd;  // verifier of the remembered-login token; empty when none is remembered
    bool changePwd = false;
    int checkState = 0;    // check box of the row in the account model; not stored
};
