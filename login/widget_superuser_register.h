#pragma once

#include "widget_dialogbase.h"

class Widget_CipherStrength;
class zqclientbasecheckbox;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqclientstackedwidget;
class zqxpcombobox;

// First-start registration of the administrator: the password page, then the two security questions
// whose answers later allow a password reset. The questions are stored here; the account is added by the
// start-up from the results.
class Widget_SuperUser_register : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_SuperUser_register(QWidget *parent = nullptr);

    static constexpr int kBaseWidth = 560;
    static constexpr int kBaseHeight = 450;

    bool isAutoLogin() const;
    // The accepted password in its stored (hashed) form; empty until the password page was accepted.
    QString encodedPassword() const { return m_encodedPassword; }
    int pwdLength() const { return m_pwdLength; }
    // The accepted password itself, for the automatic login right after the registration.
    QString password() const { return m_password; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onBtnNextClicked();
    void onBtnFinishClicked();
    void onBtnPrevClicked();

private:
    QWidget *buildPasswordPage();
    QWidget *buildQuestionPage();

    QString m_encodedPassword;
    int m_pwdLength = 0;
    QString m_password;

    zqclientstackedwidget *stackedWidget = nullptr;
    zqclientpasswordlineedit *m_pEdtPwd = nullptr;
    zqclientpasswordlineedit *m_pEdtPwdConfirm = nullptr;
    Widget_CipherStrength *widget = nullptr;
    zqclientbaselabel *m_pLabPwdInfo = nullptr;
    zqclientbasecheckbox *m_pChkLoginLater = nullptr;
    zqclientbaselabel *m_pLabSta1 = nullptr;
    zqclienticonpushbtn *m_pBtnNext = nullptr;
    zqxpcombobox *m_pComQ1 = nullptr;
    zqxpcombobox *m_pComQ2 = nullptr;
    zqclientbaselineedit *m_pEdtAnswer1 = nullptr;
    zqclientbaselineedit *m_pEdtAnswer2 = nullptr;
    zqclientbaselabel *m_pLabSta2 = nullptr;
    zqclienticonpushbtn *m_pBtnPrevious = nullptr;
    zqclienticonpushbtn *m_pBtnFinish = nullptr;
};
