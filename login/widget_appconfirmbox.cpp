#include "widget_appconfirmbox.h"

#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QVBoxLayout>

namespace {
const int kMargin = 12;
const int kConfirmText = 45;
const int kCancelText = 28;
const int kButtonHeight = 32;
} // namespace

Widget_AppConfirmBox::Widget_AppConfirmBox(const QString &message, QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBaseSize(kBaseWidth, kBaseHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    m_message = new zqclientbaselabel(message, this);
    m_message->setObjectName(QStringLiteral("m_message"));
    m_message->setWordWrap(true);
    m_confirm = new zqclienticonpushbtn(getLangText(kConfirmText), this);
    m_confirm->setObjectName(QStringLiteral("m_confirm"));
    m_confirm->setBaseHeight(kButtonHeight);
    m_cancel = new zqclienticonpushbtn(getLangText(kCancelText), this);
    m_cancel->setObjectName(QStringLiteral("m_cancel"));
    m_cancel->setBaseHeight(kButtonHeight);
    layout->addWidget(m_message);
    layout->addStretch(1);
    layout->addWidget(m_confirm);
    layout->addWidget(m_cancel);
    connect(m_confirm, &QPushButton::clicked, this, &Widget_AppConfirmBox::confirmreqslot, Qt::UniqueConnection);
    connect(m_cancel, &QPushButton::clicked, this, &Widget_AppConfirmBox::cancelreqslot, Qt::UniqueConnection);
}

void Widget_AppConfirmBox::setConfirmText(const QString &text) { m_confirm->setText(text); }

void Widget_AppConfirmBox::setCancelText(const QString &text) { m_cancel->setText(text); }

void Widget_AppConfirmBox::confirmreqslot() { emit doneRequest(1, nullptr); }

void Widget_AppConfirmBox::cancelreqslot() { emit doneRequest(0, nullptr); }
