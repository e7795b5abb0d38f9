#pragma once

#include "widget_dialogbase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class zqaccounttablemodel;
class zqdialogbase;

// The login dialog's content.
class Widget_NewUserLogin : public Widget_DialogBase
{
    Q_OBJECT
public:
    Widget_NewUserLogin(QWidget *parent, bool fullEdition, bool cloudType, int kind, bool switchUser);

    void setAccounts(zqaccounttablemodel *accounts) { m_accounts = accounts; }
    void setDialog(zqdialogbase *dialog) { m_dialog = dialog; }
    zqdialogbase *dialog() const { return m_dialog; }
    void autoLogin();
    void cancelCloudLogin();
    void setInputFocus();

private:
    void loginResponse();

    zqaccounttablemodel *m_accounts = nullptr;
    zqdialogbase *m_dialog = nullptr;
    QLineEdit *m_LocalUser = nullptr;
    QLineEdit *m_LocalPassword = nullptr;
    QCheckBox *m_CheckLocal = nullptr;
    QCheckBox *m_AutoLogin = nullptr;
    QLabel *m_pLabTips = nullptr;
};
