#pragma once

#include "widget_dialogbase.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class zqaccounttablemodel;
class zqdialogbase;
struct zquser;

// The login dialog's content.
class Widget_NewUserLogin : public Widget_DialogBase
{
    Q_OBJECT
public:
    Widget_NewUserLogin(QWidget *parent, bool fullEdition, bool cloudType, int kind, bool switchUser);
    ~Widget_NewUserLogin() override;

    void setAccounts(zqaccounttablemodel *accounts) { m_accounts = accounts; }
    void setDialog(zqdialogbase *dialog) { m_dialog = dialog; }
    zqdialogbase *dialog() const { return m_dialog; }
    void autoLogin();
    void cancelCloudLogin();
    void setInputFocus();

private:
    void loginResponse();
    void OnAccountNameChange(const QString &name);
    void OnAccountPwdEdit(const QString &text);

    zqaccounttablemodel *m_accounts = nullptr;
    zqdialogbase *m_dialog = nullptr;
    std::unique_ptr<zquser> m_curUser;
    bool m_pwdEdited = false;
    bool m_switchUser = false;
    QLineEdit *m_LocalUser = nullptr;
    QLineEdit *m_LocalPassword = nullptr;
    QCheckBox *m_CheckLocal = nullptr;
    QCheckBox *m_AutoLogin = nullptr;
    QLabel *m_pLabTips = nullptr;
};
