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

    QString encodedPassword() const { return m_encoded; }
    int passwordLength() const { return m_length; }
    bool isAutoLogin() const;

private:
    void onFinish();

    QLineEdit *m_pEdtPwd = nullptr;
    QLineEdit *m_pEdtPwdConfirm = nullptr;
    QCheckBox *m_autoLogin = nullptr;
    QLabel *m_pLabSta1 = nullptr;
    QString m_encoded;
    int m_length = 0;
};
