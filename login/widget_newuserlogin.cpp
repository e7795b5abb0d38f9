#include "widget_newuserlogin.h"

#include "zqaccounttablemodel.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Widget_NewUserLogin::Widget_NewUserLogin(QWidget *parent, bool fullEdition, bool cloudType, int kind,
                                         bool switchUser)
    : Widget_DialogBase(parent)
{
    Q_UNUSED(fullEdition)
    Q_UNUSED(cloudType)
    Q_UNUSED(kind)
    Q_UNUSED(switchUser)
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
}

void Widget_NewUserLogin::autoLogin() {}

void Widget_NewUserLogin::cancelCloudLogin() {}

void Widget_NewUserLogin::setInputFocus() { m_LocalPassword->setFocus(); }

void Widget_NewUserLogin::loginResponse()
{
    const QString name = m_LocalUser->text().trimmed();
    if (name.isEmpty() || !m_accounts) {
        m_pLabTips->setText(getLangText(889));
        return;
    }
    const QString credential = zqaccounttablemodel::credentialOf(m_LocalPassword->text());
    if (m_accounts->login(name, credential, m_CheckLocal->isChecked(), m_AutoLogin->isChecked(), 0) != 0) {
        m_pLabTips->setText(getLangText(890));
        return;
    }
    g_loginMode = 0;
    emit doneRequest(1, nullptr);
}
