#include "widget_superuser_register.h"

#include "zqclientmsgpopup.h"
#include "zqcredentials.h"
#include "zqlanguagetable.h"
#include "zqpasswordreset.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int kMaxPasswordLength = 32;
const int kPopupSeconds = 6;
const int kTooLongText = 5400;
} // namespace

Widget_SuperUser_register::Widget_SuperUser_register(QWidget *parent)
    : Widget_DialogBase(parent)
{
    auto *title = new QLabel(getLangText(858), this);
    auto *info = new QLabel(getLangText(878), this);
    info->setWordWrap(true);
    m_pEdtPwd = new QLineEdit(this);
    m_pEdtPwd->setEchoMode(QLineEdit::Password);
    m_pEdtPwd->setMaxLength(kMaxPasswordLength);
    m_pEdtPwdConfirm = new QLineEdit(this);
    m_pEdtPwdConfirm->setEchoMode(QLineEdit::Password);
    m_pEdtPwdConfirm->setMaxLength(kMaxPasswordLength);
    m_autoLogin = new QCheckBox(getLangText(2933), this);
    m_pLabSta1 = new QLabel(this);
    auto *ok = new QPushButton(getLangText(715), this);
    auto *cancel = new QPushButton(getLangText(28), this);

    auto *form = new QFormLayout;
    form->addRow(getLangText(174), m_pEdtPwd);
    form->addRow(getLangText(837), m_pEdtPwdConfirm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addLayout(form);
    layout->addWidget(m_autoLogin);
    layout->addWidget(m_pLabSta1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &Widget_SuperUser_register::onFinish);
    connect(cancel, &QPushButton::clicked, this, [this] { emit doneRequest(-1, this); });
}

bool Widget_SuperUser_register::isAutoLogin() const { return m_autoLogin->isChecked(); }

void Widget_SuperUser_register::onFinish()
{
    const QString password = m_pEdtPwd->text().trimmed();
    const QString confirm = m_pEdtPwdConfirm->text().trimmed();
    switch (zqpasswordreset::checkNewPassword(password, confirm)) {
    case zqpasswordreset::TooShort:
        zqclientmsgpopup::getInstance()->showMessage(getLangText(1212), false, 0, 0, kPopupSeconds);
        return;
    case zqpasswordreset::TooLong:
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kTooLongText), false, 0, 0, kPopupSeconds);
        return;
    case zqpasswordreset::Ok:
        break;
    default:
        m_pLabSta1->setText(getLangText(852));
        return;
    }
    m_encoded = zqCredentials::hashSecret(password);
    m_password = password;
    m_length = password.size();
    emit doneRequest(1, nullptr);
}
