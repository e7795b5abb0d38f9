#include "widget_config_email.h"

#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientbasespinbox.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientswitchbtn.h"
#include "zqclientxpcombobox.h"
#include "zqconfigpageform.h"
#include "zqemailmanager.h"
#include "zqlanguagetable.h"
#include "zqsmtpclient.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolTip>

const char Widget_Config_Email::kTestSubject[] = "Test EMail";
const char Widget_Config_Email::kTestBody[] = "Hello!\r\nThis is a test Email.";

namespace {

constexpr int kSwitchText = 833;
constexpr int kEncryptionText = 2696;
constexpr int kEncryptionItems[] = {995, 2697, 2698, 2699};
constexpr int kPortText = 2700;
constexpr int kServerText = 2701;
constexpr int kUserNameText = 728;
constexpr int kPasswordText = 174;
constexpr int kSenderText = 2702;
constexpr int kReceiverText = 2703;
constexpr int kIntervalText = 810;
constexpr int kMinutesText = 2761;
constexpr int kTestText = 2704;
const char *const kIntervalMinutes[] = {"3", "5", "10"};
constexpr int kFieldWidth = 400;
constexpr int kRowHeight = 32;
constexpr int kButtonMargin = 20;
constexpr int kMaxDots = 4;
constexpr int kPopupSeconds = 6;

zqclientbaselabel *label(const QString &name, const QString &text, QWidget *parent)
{
    zqclientbaselabel *l = zqConfigPageForm::fieldLabel(parent, "", 0);
    l->setObjectName(name);
    l->setText(text);
    return l;
}

template <class T> T *field(const QString &name, QWidget *parent)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

Widget_Config_Email::Widget_Config_Email(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("Widget_Config_Email"));
    m_timer = new QTimer(this);
    m_timer->setInterval(kProgressMs);
    buildForm();

    connect(m_SwitchBtn, &zqclientswitchbtn::statusChange, this, &Widget_Config_Email::SetWidgetEnable);
    connect(m_BtnTest, &QPushButton::clicked, this, &Widget_Config_Email::SendTestEMail);
    connect(m_timer, &QTimer::timeout, this, &Widget_Config_Email::onProgressTick);

    const zqemailmanager *manager = zqemailmanager::instance();
    fill(manager ? manager->settings() : MailInfo());
}

Widget_Config_Email::~Widget_Config_Email() { m_timer->stop(); }

void Widget_Config_Email::buildForm()
{
    resize(880, 636);
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(48, 32, 48, 0);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(12);
    outer->addLayout(grid);

    m_LabSwitch = label(QStringLiteral("m_LabSwitch"), getLangText(kSwitchText), this);
    m_LabSwitch->setBaseHeight(kRowHeight);
    m_SwitchBtn = field<zqclientswitchbtn>(QStringLiteral("m_SwitchBtn"), this);
    m_SwitchBtn->setBaseSize(26, 14);

    m_ComboBoxEncryp = field<zqclientxpcombobox>(QStringLiteral("m_ComboBoxEncryp"), this);
    m_ComboBoxEncryp->setBaseWidth(kFieldWidth);
    for (int id : kEncryptionItems)
        m_ComboBoxEncryp->addItem(getLangText(id));

    m_SpinBoxPort = field<zqclientbasespinbox>(QStringLiteral("m_SpinBoxPort"), this);
    m_SpinBoxPort->setBaseSize(kFieldWidth, kRowHeight);
    m_SpinBoxPort->setRange(kPortMin, kPortMax);
    m_SpinBoxPort->setValue(kDefaultPort);

    m_LineEditServer = field<zqclientbaselineedit>(QStringLiteral("m_LineEditServer"), this);
    m_LineEditUserName = field<zqclientbaselineedit>(QStringLiteral("m_LineEditUserName"), this);
    m_LineEditPassword = field<zqclientpasswordlineedit>(QStringLiteral("m_LineEditPassword"), this);
    m_LineEditPassword->setEchoMode(QLineEdit::Password);
    m_LineEditPassword->setMaxLength(kPasswordMaxLength);
    m_LineEditSender = field<zqclientbaselineedit>(QStringLiteral("m_LineEditSender"), this);
    // Addresses and host names are longer than the kit's default byte limit.
    for (zqclientbaselineedit *e : {m_LineEditServer, m_LineEditUserName, m_LineEditSender})
        e->setByteLimitEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_LineEditReceiver[i] = field<zqclientbaselineedit>(QStringLiteral("m_LineEditReceiver%1").arg(i + 1), this);
        m_LineEditReceiver[i]->setByteLimitEnabled(false);
    }

    m_ComboBoxInterval = field<zqclientxpcombobox>(QStringLiteral("m_ComboBoxInterval"), this);
    for (const char *minutes : kIntervalMinutes)
        m_ComboBoxInterval->addItem(QLatin1String(minutes) + getLangText(kMinutesText));

    m_BtnTest = new zqclienticonpushbtn(getLangText(kTestText), this);
    m_BtnTest->setObjectName(QStringLiteral("m_BtnTest"));
    m_BtnTest->setBaseHeight(kRowHeight);
    m_BtnTest->adjustWidthToText(kButtonMargin);
    m_LabTest = label(QStringLiteral("m_LabTest"), QString(), this);

    const QString receiver = getLangText(kReceiverText);
    struct Row
    {
        const char *name;
        QString text;
        QWidget *field;
    } rows[] = {
        {"m_LabSwitch", QString(), m_SwitchBtn},
        {"m_LabEncryption", getLangText(kEncryptionText), m_ComboBoxEncryp},
        {"m_LabPort", getLangText(kPortText), m_SpinBoxPort},
        {"m_LabServer", getLangText(kServerText), m_LineEditServer},
        {"m_LabUserName", getLangText(kUserNameText), m_LineEditUserName},
        {"m_LabPassword", getLangText(kPasswordText), m_LineEditPassword},
        {"m_LabSender", getLangText(kSenderText), m_LineEditSender},
        {"m_LabReceiver1", receiver + QStringLiteral(" 1"), m_LineEditReceiver[0]},
        {"m_LabReceiver2", receiver + QStringLiteral(" 2"), m_LineEditReceiver[1]},
        {"m_LabReceiver3", receiver + QStringLiteral(" 3"), m_LineEditReceiver[2]},
        {"m_LabInterval", getLangText(kIntervalText), m_ComboBoxInterval},
    };
    int row = 0;
    for (const Row &r : rows) {
        QWidget *caption = row == 0 ? static_cast<QWidget *>(m_LabSwitch) : label(QLatin1String(r.name), r.text, this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(r.field, row, 1, row == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
        if (auto *kit = kitWidgetBase(r.field); kit && row >= 3 && row != 10)
            kit->setBaseSize(kFieldWidth, kRowHeight);
        ++row;
    }
    grid->addWidget(label(QStringLiteral("m_LabPorlLimit"), QStringLiteral("(1 ~ 65535)"), this), 2, 2);
    auto *testRow = new QHBoxLayout;
    testRow->setObjectName(QStringLiteral("horizontalLayout"));
    testRow->addWidget(m_BtnTest);
    testRow->addWidget(m_LabTest);
    testRow->addStretch();
    grid->addLayout(testRow, 11, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 12, 0);
    grid->setRowStretch(12, 1);
    grid->setColumnStretch(2, 1);
    for (QWidget *w : {static_cast<QWidget *>(m_ComboBoxEncryp), static_cast<QWidget *>(m_ComboBoxInterval)})
        w->setMinimumWidth(kFieldWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{m_SpinBoxPort, m_LineEditServer, m_LineEditUserName,
                                                       m_LineEditPassword, m_LineEditSender, m_LineEditReceiver[0],
                                                       m_LineEditReceiver[1], m_LineEditReceiver[2]})
        w->setFixedSize(kFieldWidth, kRowHeight);

    setTabOrder(m_ComboBoxEncryp, m_SpinBoxPort);
    setTabOrder(m_SpinBoxPort, m_LineEditServer);
    setTabOrder(m_LineEditServer, m_LineEditUserName);
    setTabOrder(m_LineEditUserName, m_LineEditPassword);
    setTabOrder(m_LineEditPassword, m_LineEditSender);
    setTabOrder(m_LineEditSender, m_LineEditReceiver[0]);
    setTabOrder(m_LineEditReceiver[0], m_LineEditReceiver[1]);
    setTabOrder(m_LineEditReceiver[1], m_LineEditReceiver[2]);
    setTabOrder(m_LineEditReceiver[2], m_ComboBoxInterval);
}

void Widget_Config_Email::fill(const MailInfo &info)
{
    m_SwitchBtn->setChecked(info.switchOn);
    m_ComboBoxEncryp->setCurrentIndex(info.encryption < m_ComboBoxEncryp->count() ? info.encryption : 0);
    m_SpinBoxPort->setValue(info.port);
    m_LineEditServer->setText(info.server);
    m_LineEditUserName->setText(info.userName);
    m_LineEditPassword->setPassword(info.password);
    m_LineEditSender->setText(info.sender);
    for (int i = 0; i < 3; ++i)
        m_LineEditReceiver[i]->setText(info.receivers.value(i));
    m_ComboBoxInterval->setCurrentIndex(info.interval < m_ComboBoxInterval->count() ? info.interval : 0);
    SetWidgetEnable(m_SwitchBtn->isChecked());
}

void Widget_Config_Email::SetWidgetEnable(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_ComboBoxEncryp, m_SpinBoxPort, m_LineEditServer, m_LineEditUserName, m_LineEditPassword,
             m_LineEditSender, m_LineEditReceiver[0], m_LineEditReceiver[1], m_LineEditReceiver[2],
             m_ComboBoxInterval, m_LabTest, m_BtnTest})
        w->setEnabled(enable);
}

MailInfo Widget_Config_Email::pageSettings(bool forTest) const
{
    MailInfo info;
    info.switchOn = forTest ? false : m_SwitchBtn->isChecked();
    info.interval = forTest ? 0 : quint8(qMax(0, m_ComboBoxInterval->currentIndex()));
    info.encryption = quint8(qMax(0, m_ComboBoxEncryp->currentIndex()));
    info.port = quint16(m_SpinBoxPort->value());
    info.server = m_LineEditServer->text();
    info.userName = m_LineEditUserName->text();
    info.password = m_LineEditPassword->text().trimmed();
    info.sender = m_LineEditSender->text();
    for (zqclientbaselineedit *e : m_LineEditReceiver)
        info.receivers << e->text();
    return info;
}

void Widget_Config_Email::SendTestEMail()
{
    if (m_busy) {
        QToolTip::showText(QCursor::pos(), getLangText(kBusyText), this);
        return;
    }
    m_busy = true;
    m_ticks = 0;
    m_LabTest->setText(getLangText(kSendingText) + QStringLiteral("..."));
    m_client = new ZQSmtpClient(pageSettings(true), this);
    connect(m_client, &ZQSmtpClient::SendResultSig, this, &Widget_Config_Email::onTestResult);
    m_timer->start();
    m_client->SendEmail(QLatin1String(kTestSubject), QLatin1String(kTestBody));
}

void Widget_Config_Email::onProgressTick()
{
    m_LabTest->setText(getLangText(kSendingText) + QString(m_ticks % kMaxDots, QLatin1Char('.')));
    ++m_ticks;
}

void Widget_Config_Email::onTestResult()
{
    m_timer->stop();
    auto *client = qobject_cast<ZQSmtpClient *>(sender());
    const int code = client ? client->GetErrorCode() : ZQSmtpClient::ConnectionError;
    int text = kSuccessText;
    switch (code) {
    case ZQSmtpClient::ConnectionError: text = kConnectionErrorText; break;
    case ZQSmtpClient::AuthenticationError: text = kAuthenticationErrorText; break;
    case ZQSmtpClient::MailSendingError: text = kSendingErrorText; break;
    default: break;
    }
    m_LabTest->setText(getLangText(text));
    m_busy = false;
    if (client)
        client->deleteLater();
}

bool Widget_Config_Email::saveSettings()
{
    zqemailmanager *manager = zqemailmanager::instance();
    if (manager && manager->saveConfig(pageSettings(false)))
        return true;
    zqclientmsgpopup::getInstance()->showMessage(getLangText(kSaveFailedText), false, 0, 0, kPopupSeconds);
    return false;
}

void Widget_Config_Email::restoreDefaults() { fill(MailInfo()); }
