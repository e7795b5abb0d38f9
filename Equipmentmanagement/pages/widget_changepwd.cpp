#include "widget_changepwd.h"

#include "pswrulecheck.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqlanguagetable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kOkText = 715;
constexpr int kCancelText = 28;
constexpr int kMismatchText = 852;
}  // namespace

widget_ChangePwd::widget_ChangePwd(QWidget *parent) : Widget_DialogBase(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_edit = new zqclientpasswordlineedit(this);
    m_edit->setObjectName(QStringLiteral("m_pEdtNewPwd"));
    m_confirm = new zqclientpasswordlineedit(this);
    m_confirm->setObjectName(QStringLiteral("m_pEdtPwdConfirm"));
    form->addRow(getLangText(kNewPasswordText), m_edit);
    form->addRow(getLangText(kConfirmText), m_confirm);
    layout->addLayout(form);

    m_cameraBox = new QWidget(this);
    auto *camera = new QFormLayout(m_cameraBox);
    m_syncCheck = new zqclientbasecheckbox(m_cameraBox);
    m_syncCheck->setText(tr("Give the cameras the same password"));
    m_syncCheck->setChecked(true);
    m_activationEdit = new zqclientpasswordlineedit(m_cameraBox);
    m_activationEdit->setEnabled(false);
    m_defaultCheck = new zqclientbasecheckbox(m_cameraBox);
    m_defaultCheck->setText(tr("Keep the default camera connection password"));
    camera->addRow(m_syncCheck);
    camera->addRow(tr("Camera password"), m_activationEdit);
    camera->addRow(m_defaultCheck);
    m_cameraBox->hide();
    layout->addWidget(m_cameraBox);
    connect(m_syncCheck, &QAbstractButton::toggled, m_activationEdit, [this](bool on) {
        m_activationEdit->setEnabled(!on);
    });

    m_error = new zqclientbaselabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    m_ok = new zqclienticonpushbtn(this);
    m_ok->setText(getLangText(kOkText));
    m_cancel = new zqclienticonpushbtn(this);
    m_cancel->setText(getLangText(kCancelText));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QAbstractButton::clicked, this, &widget_ChangePwd::onOkClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &widget_ChangePwd::onCancelClicked);
}

void widget_ChangePwd::setCameraOptions(bool activationSupported, bool syncEnabled, bool defaultConnectPwd)
{
    m_cameraBox->setVisible(activationSupported);
    m_syncCheck->setEnabled(syncEnabled);
    m_defaultCheck->setVisible(defaultConnectPwd);
}

void widget_ChangePwd::setLengthBounds(int maximum, int minimum)
{
    m_minimum = qMax(1, minimum);
    m_maximum = qMax(m_minimum, maximum);
}

QString widget_ChangePwd::publicKey() const { return m_rules ? m_rules->publicKey() : QString(); }

int widget_ChangePwd::keySeq() const { return m_rules ? m_rules->seq() : 0; }

void widget_ChangePwd::refuse(const QString &message, QWidget *field)
{
    m_lastError = message;
    m_error->setText(message);
    if (field)
        field->setFocus();
}

void widget_ChangePwd::onOkClicked()
{
    const QString password = m_edit->text();
    bool printable = true;
    for (const QChar c : password)
        printable = printable && c.unicode() > 32 && c.unicode() < 127;
    if (password.size() < m_minimum || password.size() > m_maximum || !printable)
        return refuse(tr("The password must have %1 to %2 printable characters.").arg(m_minimum).arg(m_maximum),
                      m_edit);
    if (password != m_confirm->text())
        return refuse(getLangText(kMismatchText), m_confirm);
    m_password = password;
    m_sync = !m_cameraBox->isVisible() || m_syncCheck->isChecked();
    m_activation = m_sync ? QString() : m_activationEdit->text();
    m_keepDefault = m_cameraBox->isVisible() && m_defaultCheck->isChecked();
    m_lastError.clear();
    m_error->clear();
    emit doneRequest(1, nullptr);
}

void widget_ChangePwd::onCancelClicked() { emit doneRequest(-1, nullptr); }
