#pragma once

#include "widget_dialogbase.h"

#include <memory>

class Widget_CipherStrength;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqclientstackedwidget;
class zqpasswordreset;

// The administrator's password reset: the two stored security questions must be answered before a new
// password can be set. Ends with 1 only once the new password is saved, -1 on Cancel.
class Widget_ResetPwd : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_ResetPwd(QWidget *parent = nullptr);
    ~Widget_ResetPwd() override;

    static constexpr int kBaseWidth = 640;
    static constexpr int kBaseHeight = 450;

    // The administrator's current password in its stored form.
    void setOldPassword(const QString &password) { m_oldPassword = password; }

private slots:
    void onBtnNextClicked();
    void onBtnCancelClicked();
    void onBtnFinishClicked();

private:
    QWidget *buildQuestionPage();
    QWidget *buildPasswordPage();

    std::unique_ptr<zqpasswordreset> m_reset;
    QString m_oldPassword;

    zqclientstackedwidget *stackedWidget = nullptr;
    zqclientbaselineedit *m_pEdtQ1 = nullptr;
    zqclientbaselineedit *m_pEdtQ2 = nullptr;
    zqclientbaselineedit *m_pEdtAnswer1 = nullptr;
    zqclientbaselineedit *m_pEdtAnswer2 = nullptr;
    zqclientbaselabel *m_Labsta1 = nullptr;
    zqclienticonpushbtn *m_pBtnCancel = nullptr;
    zqclienticonpushbtn *m_pBtnNext = nullptr;
    zqclientpasswordlineedit *m_pEdtPwd = nullptr;
    zqclientpasswordlineedit *m_pEdtPwdConfirm = nullptr;
    Widget_CipherStrength *m_pStrengthwidget = nullptr;
    zqclientbaselabel *m_Labsta2 = nullptr;
    zqclienticonpushbtn *m_pBtnFinish = nullptr;
};
