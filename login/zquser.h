#pragma once

#include <QDateTime>
#include <QString>

// One local account.
struct zquser
{
    int id = 0;
    QString name;
    QString password; // stored credential, never the password itself
    int type = 1;     // 0 administrator
    int loginCount = 0;
    QDateTime lastLoginTime;
    bool autoLogin = false;
    bool rememberPwd = false;
    int passwordLength = 0;
    QString lastLoginPwd;
    int rightId = 0;
    bool changePwd = false;
};
