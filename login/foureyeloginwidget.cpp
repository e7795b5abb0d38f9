#include "foureyeloginwidget.h"

#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

FourEyeLoginWidget::FourEyeLoginWidget(const QStringList &userNames, QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBaseSize(kBaseWidth, kBaseHeight);
    m_LabUserName = new zqclientbaselabel(getLangText(kUserText), this);
    m_LabUserName->setObjectName(QStringLiteral("m_LabUserName"));
    m_ComUserName = new zqclientbasecombobox(this);
    m_ComUserName->setObjectName(QStringLiteral("m_ComUserName"));
    m_ComUserName->addItems(userNames);
    m_LabUsrPassword = new zqclientbaselabel(getLangText(kPasswordText), this);
    m_LabUsrPassword->setObjectName(QStringLiteral("m_LabUsrPassword"));
    m_LinePwd = new zqclientpasswordlineedit(this);
    m_LinePwd->setObjectName(QStringLiteral("m_LinePwd"));
    m_btnok = new zqclienticonpushbtn(getLangText(kOkText), this);
    m_btnok->setObjectName(QStringLiteral("m_btnok"));
    m_btncancel = new zqclienticonpushbtn(getLangText(kCancelText), this);
    m_btncancel->setObjectName(QStringLiteral("m_btncancel"));
    m_btnok->adjustWidthToText(kButtonMargin);
    m_btncancel->adjustWidthToText(kButtonMargin);
    const double width = qMax(m_btnok->baseWidth(), m_btncancel->baseWidth());
    m_btnok->setBaseWidth(width);
    m_btncancel->setBaseWidth(width);

    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(m_LabUserName, 0, 0);
    grid->addWidget(m_ComUserName, 0, 1);
    grid->addWidget(m_LabUsrPassword, 1, 0);
    grid->addWidget(m_LinePwd, 1, 1);
    column->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnok);
    buttons->addWidget(m_btncancel);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(m_btnok, &QPushButton::clicked, this, &FourEyeLoginWidget::SetAuthInfo);
    connect(m_btncancel, &QPushButton::clicked, this, [this] { emit doneRequest(-1, nullptr); });
}

void FourEyeLoginWidget::focusPassword() { m_LinePwd->setFocus(); }

void FourEyeLoginWidget::SetAuthInfo()
{
    const QString name = m_ComUserName->currentText();
    if (name.isEmpty()) {
        zqLoginForms::popup(kNoUserText);
        return;
    }
    const QString password = m_LinePwd->text().trimmed();
    if (password.isEmpty()) {
        zqLoginForms::popup(kNoPasswordText);
        return;
    }
    m_userName = name;
    m_password = password;
    emit doneRequest(1, nullptr);
}
