#pragma once

#include "zqclientbasewidget.h"

#include <memory>

class QTabWidget;
class zqaccounttablebtndelegate;
class zqaccounttablemodel;
class zqclientbasetableview;
class zqclientcheckheaderview;
class zqclienticonpushbtn;
class zqdialogbase;
class zqrightsmodel;

// The page of accounts and rights groups. Every action checks the logged-in user's rights itself: the
// account management right for the users, the administrator's type for the rights groups.
class Widget_Account_Table : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;
    static constexpr int kIconSide = 32;

    Widget_Account_Table(zqaccounttablemodel *accounts, zqrightsmodel *rights, QWidget *parent = nullptr);

    QTabWidget *tabWidget() const;

signals:
    // The logged-in account was saved: the main window restarts the client.
    void rebootduechangepwd();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void OnAddUserBtnClicked();
    void onDelUserBtnClicked();
    void OnAddRightBtnClicked();
    void onDelRightBtnClicked();
    void CheckUserRights();
    void deleteUser(int row);
    void modifyUser(int row);
    void deleteRight(int row);
    void modifyRight(int row);

private:
    QWidget *buildTab(const QString &name, zqclienticonpushbtn **add, zqclienticonpushbtn **del,
                      zqclientbasetableview **table);
    void updateColumnWidths();
    // A dialog of that title over the page that owns the content, raised and activated.
    std::unique_ptr<zqdialogbase> makeDialog(QWidget *content, int titleId);
    bool confirm(int textId, int titleId);
    static bool mayManageAccounts();
    static bool mayAddOrDeleteAccounts();
    static bool mayEditGroups();

    zqaccounttablemodel *m_accounts;
    zqrightsmodel *m_rights;
    QTabWidget *m_pTabWidget = nullptr;
    QWidget *m_rightsTab = nullptr;
    zqclienticonpushbtn *m_pBtnAdd = nullptr;
    zqclienticonpushbtn *m_pBtnDel = nullptr;
    zqclienticonpushbtn *m_pBtnRightAdd = nullptr;
    zqclienticonpushbtn *m_pBtnRightDel = nullptr;
    zqclientbasetableview *tableView = nullptr;
    zqclientbasetableview *m_rightTableView = nullptr;
    zqclientcheckheaderview *m_userHeader = nullptr;
    zqclientcheckheaderview *m_rightHeader = nullptr;
    zqaccounttablebtndelegate *m_userDelegate = nullptr;
    zqaccounttablebtndelegate *m_rightDelegate = nullptr;
};
