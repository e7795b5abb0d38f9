#pragma once

#include "widget_dialogbase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMultiMap>
#include <QPoint>

#include <memory>

class QCompleter;
class QHBoxLayout;
class QSvgRenderer;
class QTimer;
class QWidget;
class TNUserForCMSCloud;
class zqaccounttablemodel;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaseframe;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqclientpwdhideeyelineedit;
class zqclientstackedwidget;
class zqclientsvgpushbtn;
class zqclouduserforcmslogin;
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

    // Waits for the account information after the cloud accepted a sign-in, and for any answer at all.
    static constexpr int kLoginWaitMs = 45000;

    Widget_NewUserLogin(QWidget *parent, bool showBothPages, bool cloudPageFirst, int mode, bool switchUser);
    ~Widget_NewUserLogin() override;

    // The account model every local login goes through.
    void setAccounts(zqaccounttablemodel *accounts) { m_accounts = accounts; }
    // The remembered cloud accounts (not owned); shows the one of this dialog's mode. Call before exec.
    void setCloudAccounts(zqclouduserforcmslogin *accounts);
    void setLoginWait(int ms);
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
    void RevCloudInfoSlot(const QJsonObject &head, const QJsonDocument &body, const QString &error,
                          const QJsonObject &request, const QString &deviceId);
    void RevCloudStatusSlot(const QJsonObject &status);
    void SendEmailGetCode();
    void OnCloudNameChange(const QString &text);
    void OnCloudPwdChange(const QString &text);
    void SignupAccountByCloud();
    void ForgotPassword();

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
    void buildCountryList();
    bool prepareCloudQueue();
    void startCloudLogin();
    void saveCloudAccount(bool takeSessionToken = true);
    void forgetCloudToken();
    void switchToCodeLogin();
    void updateCodeButton();
    void setPwdMaskShown(bool shown);
    bool isOwnSignInAnswer(const QString &path, const QJsonObject &request) const;
    void cloudLoginSucceeded();
    void offerRecovery();
    void offerCodeLogin();
    void openCloudAccountDialog(int mode);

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
    zqclientbasecombobox *m_RegionCombobox = nullptr;
    zqclientbaselineedit *m_CloudUserName = nullptr;
    zqclientpasswordlineedit *m_CloudPassword = nullptr;
    zqclientbaseframe *m_pCodeFrame = nullptr;
    zqclientbaselineedit *m_CloudCode = nullptr;
    zqclienticonpushbtn *m_CodeBtn = nullptr;
    zqclientbaselabel *m_pCloudLabTips = nullptr;
    zqclientbasecheckbox *m_CheckCloudPassword = nullptr;
    zqclientbaselabel *m_CloudForgotPwd = nullptr;
    zqclienticonpushbtn *m_CloudLoginBtn = nullptr;
    zqclientbaselabel *m_CloudLabAccount = nullptr;
    zqclientbaselabel *m_CloudSignUp = nullptr;

    // Cloud page state.
    zqclouduserforcmslogin *m_cloudAccounts = nullptr;
    TNUserForCMSCloud *m_cloudRecord = nullptr;
    QString m_regionCode;
    QString m_cloudUser;
    QString m_pwdMask;
    bool m_pwdMaskShown = false;
    QString m_cloudPwd;
    bool m_rememberCloud = false;
    QString m_authToken;
    bool m_loggingIn = false;
    bool m_codeMode = false;
    int m_countdown = 0;
    QTimer *m_codeTimer = nullptr;
    QTimer *m_loginTimer = nullptr;
    QCompleter *m_regionCompleter = nullptr;
    QMultiMap<QString, QJsonObject> m_signupResults;
    // What the sign-in under way asked: its path (empty for a login of the session this dialog took over), the
    // account or token it named, and whether the cloud has accepted it.
    QString m_loginPath;
    QString m_loginAccount;
    QString m_loginToken;
    bool m_loginAccepted = false;
    bool m_loginAdopted = false;
};
