#pragma once

#include "widget_dialogbase.h"

class PswRuleCheck;
class zqclientbasecheckbox;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;

// Asks for a device's new password and, for a recorder, the password of its cameras. Ends with doneRequest:
// 1 when accepted (the values are then readable), -1 when cancelled.
class widget_ChangePwd : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit widget_ChangePwd(QWidget *parent = nullptr);

    // The rules the typed password is tested against; not owned, may be null.
    void setRuleCheck(PswRuleCheck *rules) { m_rules = rules; }
    void setCameraOptions(bool activationSupported, bool syncEnabled, bool defaultConnectPwd);
    void setLengthBounds(int maximum, int minimum);

    QString password() const { return m_password; }
    bool syncActivation() const { return m_sync; }
    QString activationPassword() const { return m_activation; }
    QString publicKey() const;
    int keySeq() const;
    bool keepDefaultConnectPwd() const { return m_keepDefault; }
    // The language text or rule message of the last refused confirmation; empty when none.
    QString lastError() const { return m_lastError; }

    zqclientpasswordlineedit *passwordEdit() const { return m_edit; }
    zqclientpasswordlineedit *confirmEdit() const { return m_confirm; }
    zqclientbasecheckbox *syncCheck() const { return m_syncCheck; }
    zqclientpasswordlineedit *activationEdit() const { return m_activationEdit; }
    zqclienticonpushbtn *okButton() const { return m_ok; }
    zqclienticonpushbtn *cancelButton() const { return m_cancel; }

    static constexpr int kNewPasswordText = 836;
    static constexpr int kConfirmText = 837;

public slots:
    void onOkClicked();
    void onCancelClicked();

private:
    void refuse(const QString &message, QWidget *field);

    PswRuleCheck *m_rules = nullptr;
    int m_maximum = 15;
    int m_minimum = 8;
    QString m_password;
    bool m_sync = true;
    QString m_activation;
    bool m_keepDefault = false;
    QString m_lastError;
    zqclientbaselabel *m_error = nullptr;
    zqclientpasswordlineedit *m_edit = nullptr;
    zqclientpasswordlineedit *m_confirm = nullptr;
    QWidget *m_cameraBox = nullptr;
    zqclientbasecheckbox *m_syncCheck = nullptr;
    zqclientpasswordlineedit *m_activationEdit = nullptr;
    zqclientbasecheckbox *m_defaultCheck = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
