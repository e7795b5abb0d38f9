#pragma once

#include "zqclientbasewidget.h"

#include <QPointer>

struct MailInfo;
class QTimer;
class ZQSmtpClient;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclientbasespinbox;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqclientswitchbtn;
class zqclientxpcombobox;

// The e-mail tab of the configuration window: the alarm e-mail settings of the e-mail manager, and a test mail
// sent with the values on the page, saved or not.
class Widget_Config_Email : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kTabText = 2695;
    static constexpr int kProgressMs = 1000;
    static constexpr int kPortMin = 1;
    static constexpr int kPortMax = 65535;
    static constexpr int kDefaultPort = 25;
    static constexpr int kPasswordMaxLength = 32;
    static constexpr int kBusyText = 2705;
    static constexpr int kSendingText = 2706;
    static constexpr int kSuccessText = 2707;
    static constexpr int kConnectionErrorText = 2708;
    static constexpr int kAuthenticationErrorText = 2709;
    static constexpr int kSendingErrorText = 2710;
    static constexpr int kSaveFailedText = 5770;
    static const char kTestSubject[];
    static const char kTestBody[];

    explicit Widget_Config_Email(QWidget *parent = nullptr);
    ~Widget_Config_Email() override;

    // Hands the page's settings to the e-mail manager; false (after telling the user) when they were not stored.
    bool saveSettings();
    // Only the controls change; nothing is stored until saved.
    void restoreDefaults();

    bool isTestRunning() const { return m_busy; }
    // The record the page's fields make now.
    MailInfo pageSettings(bool forTest) const;

private slots:
    void SetWidgetEnable(bool enable);
    void SendTestEMail();

private:
    void buildForm();
    void fill(const MailInfo &info);
    void onProgressTick();
    void onTestResult();

    bool m_busy = false;
    QTimer *m_timer = nullptr;
    int m_ticks = 0;
    QPointer<ZQSmtpClient> m_client;

    zqclientbaselabel *m_LabSwitch = nullptr;
    zqclientswitchbtn *m_SwitchBtn = nullptr;
    zqclientxpcombobox *m_ComboBoxEncryp = nullptr;
    zqclientbasespinbox *m_SpinBoxPort = nullptr;
    zqclientbaselineedit *m_LineEditServer = nullptr;
    zqclientbaselineedit *m_LineEditUserName = nullptr;
    zqclientpasswordlineedit *m_LineEditPassword = nullptr;
    zqclientbaselineedit *m_LineEditSender = nullptr;
    zqclientbaselineedit *m_LineEditReceiver[3] = {};
    zqclientxpcombobox *m_ComboBoxInterval = nullptr;
    zqclienticonpushbtn *m_BtnTest = nullptr;
    zqclientbaselabel *m_LabTest = nullptr;
};
