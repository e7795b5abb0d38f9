#include "widget_newuserlogin.h"

#include "zqaccounttablemodel.h"
#include "zqclientconfig.h"
#include "zqcurrentuser.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqusertable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// Stands for a remembered password, which is never read back.
const QString &rememberedMask()
{
    static const QString mask(8, QChar(0x25CF));
    return mask;
}
} // namespace

Widget_NewUserLogin::Widget_NewUserLogin(QWidget *parent, bool fullEdition, bool cloudType, int kind,
                                         bool switchUser)
    : Widget_DialogBase(parent)
    , m_switchUser(switchUser)
{
    Q_UNUSED(fullEdition)
    Q_UNUSED(cloudType)
    Q_UNUSED(kind)
    m_LocalUser = new QLineEdit(this);
    m_LocalUser->setPlaceholderText(getLangText(1984));
    m_LocalPassword = new QLineEdit(this);
    m_LocalPassword->setEchoMode(QLineEdit::Password);
    m_LocalPassword->setPlaceholderText(getLangText(174));
    m_CheckLocal = new QCheckBox(getLangText(884), this);
    m_AutoLogin = new QCheckBox(getLangText(2933), this);
    m_pLabTips = new QLabel(this);
    auto *login = new QPushButton(getLangText(2160), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_LocalUser);
    layout->addWidget(m_LocalPassword);
    layout->addWidget(m_CheckLocal);
    layout->addWidget(m_AutoLogin);
    layout->addWidget(m_pLabTips);
    layout->addWidget(login);
    connect(login, &QPushButton::clicked, this, &Widget_NewUserLogin::loginResponse);
    connect(m_AutoLogin, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_CheckLocal->setChecked(true);
    });
    connect(m_LocalUser, &QLineEdit::textChanged, this, &Widget_NewUserLogin::OnAccountNameChange);
    connect(m_LocalPassword, &QLineEdit::textEdited, this, &Widget_NewUserLogin::OnAccountPwdEdit);
    if (const std::shared_ptr<zquser> current = zqCurrentUser::user())
        m_LocalUser->setText(current->name);
}

Widget_NewUserLogin::~Widget_NewUserLogin() = default;

void Widget_NewUserLogin::autoLogin() {}

void Widget_NewUserLogin::cancelCloudLogin() {}

void Widget_NewUserLogin::setInputFocus() { m_LocalPassword->setFocus(); }

void Widget_NewUserLogin::OnAccountNameChange(const QString &name)
{
    m_pLabTips->clear();
    m_curUser = zqusertable().queryUserByName(name);
    m_pwdEdited = false;
    if (!m_curUser) {
        m_AutoLogin->setChecked(false);
        m_CheckLocal->setChecked(false);
        m_LocalPassword->clear();
        return;
    }
    m_CheckLocal->setChecked(m_curUser->rememberPwd);
    m_LocalPassword->setText(m_curUser->rememberPwd ? rememberedMask() : QString());
    m_AutoLogin->setChecked(m_curUser->autoLogin);
}

void Widget_NewUserLogin::OnAccountPwdEdit(const QString &text)
{
    // The first edit of a remembered password replaces it: it can be neither revealed nor partly edited.
    if (!m_curUser || m_pwdEdited || !m_curUser->rememberPwd)
        return;
    m_pwdEdited = true;
    m_LocalPassword->setText(text.size() > rememberedMask().size() ? text.right(1) : QString());
}

void Widget_NewUserLogin::loginResponse()
{
    if (QSettings *settings = getMainSettings()) {
        settings->setValue(zqClientConfig::instance()->lastCloudLoginType.key, false);
        settings->sync();
    }
    g_loginMode = 0;
    const QString name = m_LocalUser->text();
    if (!m_curUser || !m_accounts) {
        m_pLabTips->setText(getLangText(889));
        return;
    }
    const bool autoLogin = m_AutoLogin->isChecked();
    const bool remember = m_CheckLocal->isChecked();
    int result = zqaccounttablemodel::kWrongCredentials;
    if (!m_pwdEdited && m_curUser->rememberPwd) {
        if (!m_accounts->isRememberedPwdValid(m_curUser.get())) {
            m_pLabTips->setText(getLangText(888));
            return;
        }
        result = m_accounts->loginRemembered(name, autoLogin, remember, m_switchUser);
    } else {
        result = m_accounts->login(name, m_LocalPassword->text().trimmed(), autoLogin, remember, m_switchUser);
    }
    if (result == zqaccounttablemodel::kWrongCredentials) {
        m_pLabTips->setText(getLangText(890));
        return;
    }
    if (result != zqaccounttablemodel::kLoggedIn)
        return;
    g_loginMode = 0;
    emit doneRequest(1, nullptr);
}
