#pragma once

#include "widget_dialogbase.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// First-start registration of the administrator.
class Widget_SuperUser_register : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_SuperUser_register(QWidget *parent = nullptr);

    // The accepted password in its stored (hashed) form.
    QString encodedPassword() const { return m_encoded; }
    int pwdLength() const { return m_length; }
    // The accepted password itself, for the automatic login right after the registration.
    QString password() const { return m_password; }
    bool isAutoLogin() const;

private:
    void onFinish();

    QLineEdit *m_pEdtPwd = nullptr;
    QLineEdit *m_pEdtPwdConfirm = nullptr;
    QCheckBox *m_autoLogin = nullptr;
    QLabel *m_pLabSta1 = nullptr;
    QString m_encoded;
    QString m_password;
    int m_length = 0;
};
