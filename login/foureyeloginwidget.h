#pragma once

#include "widget_dialogbase.h"

#include <QStringList>

class zqclientbasecombobox;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;

// Four-eyes authorisation: a second user, picked from the names a device gives, types the password that
// the device then checks. Ends with 1 once both are given, -1 on Cancel.
class FourEyeLoginWidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 400;
    static constexpr int kBaseHeight = 226;
    static constexpr int kButtonMargin = 20;
    static constexpr int kUserText = 734;
    static constexpr int kPasswordText = 174;
    static constexpr int kOkText = 715;
    static constexpr int kCancelText = 28;
    static constexpr int kNoUserText = 4170;
    static constexpr int kNoPasswordText = 4171;

    explicit FourEyeLoginWidget(const QStringList &userNames, QWidget *parent = nullptr);

    QString userName() const { return m_userName; }
    QString password() const { return m_password; }
    void focusPassword();

private slots:
    void SetAuthInfo();

private:
    QString m_userName;
    QString m_password;
    zqclientbaselabel *m_LabUserName = nullptr;
    zqclientbasecombobox *m_ComUserName = nullptr;
    zqclientbaselabel *m_LabUsrPassword = nullptr;
    zqclientpasswordlineedit *m_LinePwd = nullptr;
    zqclienticonpushbtn *m_btnok = nullptr;
    zqclienticonpushbtn *m_btncancel = nullptr;
};
