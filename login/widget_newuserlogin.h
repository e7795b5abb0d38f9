#pragma once

#include "widget_dialogbase.h"

#include <QPoint>

#include <memory>

class QHBoxLayout;
class QSvgRenderer;
class QWidget;
class zqaccounttablemodel;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqclientpwdhideeyelineedit;
class zqclientstackedwidget;
class zqclientsvgpushbtn;
struct zquser;

// The login window's content: page 0 logs a local account in, page 1 a cloud account. Ends with 1 after a
// login, -1 from its close button.
class Widget_NewUserLogin : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 460;
    static constexpr int kBaseHeight = 520;
    static constexpr int kLocalPage = 0;
    static constexpr int kCloudPage = 1;

    Widget_NewUserLogin(QWidget *parent, bool showBothPages, bool cloudPageFirst, int mode, bool switchUser);
    ~Widget_NewUserLogin() override;

    // The account model every local login goes through.
    void setAccounts(zqaccounttablemodel *accounts) { m_accounts = accounts; }
    void setHostDialog(QWidget *host) { m_hostDialog = host; }
    QWidget *hostDialog() const { return m_hostDialog; }
    void focusUserName();
    void autoLogin();
    void cancelCloudLogin();
    void setPage(bool cloud);
    int currentPage() const;
    // Whether the check boxes were stacked because their texts do not fit side by side.
    bool checkBoxesStacked() const { return m_checkBoxesStacked; }

    void setScale(double scale) override;

public slots:
    void loginResponse();
    void cancelResponse();
    void OnAccountNameChange(const QString &name);
    void OnAccountPwdEdit(const QString &text);
    void openUrl(const QString &link);
    void OnPwdReset(ResultType result, QObject *object);
    void MinResponse();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildLocalPage();
    QWidget *buildCloudPage();
    void arrangeCheckBoxes();
    void fillAccounts();
    void showAccount();
    void localLogin();
    void cloudLogin();

    zqaccounttablemodel *m_accounts = nullptr;
    std::unique_ptr<zquser> m_curUser;
    bool m_showBothPages = true;
    int m_mode = 0;
    bool m_switchUser = false;
    bool m_pwdEdited = false;
    bool m_pwdReset = false;
    bool m_checkBoxesStacked = false;
    QWidget *m_hostDialog = nullptr;
    bool m_dragging = false;
    QPoint m_dragPos;
    QSvgRenderer *m_background = nullptr;

    zqclientbaselabel *m_LoginWay = nullptr;
    zqclientsvgpushbtn *m_pBtnClose = nullptr;
    zqclientbaselabel *m_TitleIconLab = nullptr;
    zqclienticonpushbtn *m_pTabAccount = nullptr;
    zqclienticonpushbtn *m_pTabCloud = nullptr;
    zqclientstackedwidget *stackedWidget = nullptr;
    zqclientbasecombobox *m_LocalUser = nullptr;
    zqclientpwdhideeyelineedit *m_LocalPassword = nullptr;
    zqclientbaselabel *m_pLabTips = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    zqclientbasecheckbox *m_CheckLocal = nullptr;
    zqclientbasecheckbox *m_AutoLogin = nullptr;
    zqclienticonpushbtn *m_LocalLoginBtn = nullptr;
    zqclientbaselabel *m_forgetpwd = nullptr;
    zqclientbaselineedit *m_CloudUserName = nullptr;
    zqclientpasswordlineedit *m_CloudPassword = nullptr;
    zqclientbaselabel *m_pCloudLabTips = nullptr;
    zqclienticonpushbtn *m_CloudLoginBtn = nullptr;
};
