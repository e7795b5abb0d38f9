#pragma once

#include "widget_dialogbase.h"
#include "zquser.h"

class Widget_CipherStrength;
class zqaccounttablemodel;
class zqclientbasecombobox;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqclientswitchbtn;

// Creates an ordinary account or modifies one: name, password with its strength, rights group. It writes
// nothing itself: it ends with 1 once the checks pass, and the caller saves account().
class Widget_Account_Add : public Widget_DialogBase
{
    Q_OBJECT
public:
    // Without a record it makes a new ordinary account; with one it edits a copy of it.
    Widget_Account_Add(const zqaccounttablemodel *accounts, const zquser *record = nullptr, QWidget *parent = nullptr);

    // The edited account; changed only when the dialog ended with 1.
    const zquser &account() const { return m_user; }
    bool isAddMode() const { return m_addMode; }

    static constexpr int kMaxNameLength = 32;

private slots:
    void OnBtnOk();
    void OnBtnCancel();

private:
    void buildLayout();
    void fillGroups();
    void setUpMode();
    bool mayChangeGroup() const;
    bool mayEdit() const;
    bool isOwnAccount() const;
    int checkFields() const;

    const zqaccounttablemodel *m_accounts;
    zquser m_user;
    bool m_addMode;

    zqclientbaselabel *m_pLabRoleLeft = nullptr;
    zqclientbaselabel *m_pLabRoleRight = nullptr;
    zqclientbaselabel *m_pLabUsername = nullptr;
    zqclientbaselineedit *m_pEdtUserName = nullptr;
    zqclientbaselabel *m_pLabCurPwd = nullptr;
    zqclientpasswordlineedit *m_pEdtCurPwd = nullptr;
    zqclientbaselabel *m_pLabNewPwd = nullptr;
    zqclientpasswordlineedit *m_pEdtNewPwd = nullptr;
    Widget_CipherStrength *m_pWidgetCipherStrength = nullptr;
    zqclientbaselabel *m_pLabConfirm = nullptr;
    zqclientpasswordlineedit *m_pEdtConfirm = nullptr;
    zqclientbaselabel *m_pLabChangePwd = nullptr;
    zqclientswitchbtn *m_pSwitchChangePwd = nullptr;
    zqclientbaselabel *m_pLabGroup = nullptr;
    zqclientbasecombobox *m_pBoxGroup = nullptr;
    zqclientbaselabel *m_pLabTips = nullptr;
    zqclienticonpushbtn *m_pBtnOk = nullptr;
    zqclienticonpushbtn *m_pBtnCancel = nullptr;
};
