#pragma once

#include "widget_dialogbase.h"

#include <QJsonDocument>
#include <QJsonObject>

class QCompleter;
class QTimer;
class Widget_CipherStrength;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaseframe;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqclientstackedwidget;
class zqclientsvgpushbtn;

// Cloud account sign-up (mode 0) or new password for a forgotten one (mode 1): region, e-mail, a code the
// cloud sends by e-mail and the new password twice. Shown in a host dialog whose title bar is hidden; ends
// with -1 from its close button. After a successful sign-up accountInfo() holds the new account.
class Widget_Login_Initialize : public Widget_DialogBase
{
    Q_OBJECT
public:
    enum Mode { SignUp = 0, Recovery = 1 };
    static constexpr int kBaseWidth = 720;
    static constexpr int kFormPage = 0;
    static constexpr int kSuccessPage = 1;
    static constexpr int kMinPasswordLength = 8;
    static constexpr int kMaxPasswordLength = 15;
    static constexpr int kRequiredClasses = 3;

    Widget_Login_Initialize(int mode, QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    void setAccount(const QString &account);
    void selectRegion(const QString &code);
    void setHostDialog(QWidget *host) { m_hostDialog = host; }
    void setMinButtonVisible(bool visible);
    QJsonObject accountInfo() const { return m_accountInfo; }

    // The id-based error text of a new password, empty when it is accepted.
    QString checkPassword(const QString &password) const;
    QString checkConfirmPassword(const QString &password, const QString &confirmation) const;
    // The language of the legal pages: "en", "zh", ... from the current interface language.
    static QString languageCode();
    // How long a request may stay unanswered before the dialog gives up on it.
    void setRequestWait(int ms);
    QString termsAddress() const { return m_termsAddress; }
    QString privacyAddress() const { return m_privacyAddress; }

    void setScale(double scale) override;

signals:
    void SendMinDialogSig();

private slots:
    void submit();
    void recvCloudInfoSlot(const QJsonObject &head, const QJsonDocument &body, const QString &error,
                           const QJsonObject &request, const QString &deviceId);
    void openPolicyUrl(const QString &link);
    void closeWindow();
    void sendEmailGetCode();
    void PasswordChange(const QString &text);
    void ConfirmPwdChange(const QString &text);
    void minWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWidgets();
    void buildLegalLinks();
    bool prepareCloudQueue();
    void updateCodeButton();
    void showFeedback(zqclientpasswordlineedit *edit, zqclientbaselabel *icon, const QString &error);
    bool pending() const;
    void requestTimedOut();
    QString codeUsage() const;

    int m_mode = SignUp;
    QTimer *m_codeTimer = nullptr;
    QTimer *m_requestGuard = nullptr;
    int m_countdown = 0;
    QCompleter *m_regionCompleter = nullptr;
    QWidget *m_hostDialog = nullptr;
    QJsonObject m_accountInfo;
    QString m_termsAddress;
    QString m_privacyAddress;

    zqclientbaseframe *m_pFrameTitle = nullptr;
    zqclientbaselabel *m_pIconLogo = nullptr;
    zqclientbaselabel *m_pLabTitle = nullptr;
    zqclientsvgpushbtn *m_pBtnMin = nullptr;
    zqclientsvgpushbtn *m_pBtnClose = nullptr;
    zqclientstackedwidget *m_stackedWidget = nullptr;
    zqclientbaselabel *m_pIconNotice = nullptr;
    zqclientbaselabel *m_pLabNotice = nullptr;
    zqclientbaselabel *m_pLabPwdRules = nullptr;
    zqclientbaselabel *m_pLabAccount = nullptr;
    zqclientbaselineedit *m_pEditAccount = nullptr;
    zqclientbaselabel *m_pLabRegion = nullptr;
    zqclientbasecombobox *m_pBoxRegion = nullptr;
    zqclientbaselabel *m_pLabCode = nullptr;
    zqclientbaselineedit *m_pEditCode = nullptr;
    zqclienticonpushbtn *m_pBtnCode = nullptr;
    zqclientbaselabel *m_pLabPassword = nullptr;
    zqclientpasswordlineedit *m_pEditPassword = nullptr;
    zqclientbaselabel *m_pwdlabicon = nullptr;
    zqclientbaselabel *m_pLabStrength = nullptr;
    Widget_CipherStrength *m_pWidStrength = nullptr;
    zqclientbaselabel *m_pLabCofirm = nullptr;
    zqclientpasswordlineedit *m_pEditConfirm = nullptr;
    zqclientbaselabel *m_confirmpwdlabicon = nullptr;
    zqclientbasecheckbox *m_pCheckAgree = nullptr;
    zqclientbaselabel *m_pLabAgreement = nullptr;
    zqclientbaselabel *m_pLabAnd = nullptr;
    zqclientbaselabel *m_pLabPrivacy = nullptr;
    zqclientbaselabel *m_pLabTips = nullptr;
    zqclienticonpushbtn *m_pBtnSubmit = nullptr;
    zqclientbaselabel *m_pPicSuccess = nullptr;
    zqclientbaselabel *m_pLabSuccess = nullptr;
};
