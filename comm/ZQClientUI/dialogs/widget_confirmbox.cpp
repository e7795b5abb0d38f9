#include "widget_confirmbox.h"

#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

Widget_ConfirmBox::Widget_ConfirmBox(const QString &message, QWidget *parent, bool showCheckBox,
                                     const QString &checkBoxText, float autoClose)
    : Widget_DialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Widget_ConfirmBox"));
    resize(330, 120);
    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(6);
    vertical->setContentsMargins(8, 8, 8, 8);
    m_msg = new zqclientbaselabel(this);
    m_msg->setObjectName(QStringLiteral("m_pMsg"));
    m_msg->setAlignment(Qt::AlignCenter);
    m_msg->setWordWrap(true);
    m_checkBox = new zqclientbasecheckbox(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_yes = new zqclienticonpushbtn(this);
    m_yes->setObjectName(QStringLiteral("m_pBtnYes"));
    m_ok = new zqclienticonpushbtn(this);
    m_ok->setObjectName(QStringLiteral("m_pBtnOk"));
    m_cancel = new zqclienticonpushbtn(this);
    m_cancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    row->addWidget(m_yes);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    vertical->addWidget(m_msg, 1);
    vertical->addWidget(m_checkBox);
    vertical->addLayout(row);

    m_msg->setText(message);
    connect(m_yes, &QPushButton::clicked, this, &Widget_ConfirmBox::yesRequest);
    connect(m_cancel, &QPushButton::clicked, this, &Widget_ConfirmBox::cancelRequest);
    connect(m_ok, &QPushButton::clicked, this, &Widget_ConfirmBox::okRequest);
    m_yes->setBaseSize(96, 28);
    m_cancel->setBaseSize(96, 28);
    m_ok->setBaseSize(96, 28);
    m_yes->setText(getLangText(kYesText));
    m_ok->setText(getLangText(kOkText));
    m_cancel->setText(getLangText(kCancelText));
    m_ok->hide();
    if (showCheckBox)
        m_checkBox->setText(checkBoxText);
    m_checkBox->setVisible(showCheckBox);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, m_cancel, &QAbstractButton::click);
    if (autoClose != -1.0f) {
        m_cancel->hide();
        m_yes->hide();
        m_ok->show();
        if (autoClose != 0.0f)
            m_timer->start(int(autoClose * 100.0f));
    }
}

void Widget_ConfirmBox::setConfirmText(const QString &text)
{
    m_yes->setText(text);
    m_ok->setText(text);
}

void Widget_ConfirmBox::setCancelText(const QString &text) { m_cancel->setText(text); }
void Widget_ConfirmBox::hideCancelButton() { m_cancel->hide(); }

void Widget_ConfirmBox::setSingleButton()
{
    m_cancel->setText(getLangText(kOkText));
    m_yes->hide();
}

bool Widget_ConfirmBox::isChecked() const { return m_checkBox->isChecked(); }

void Widget_ConfirmBox::yesRequest() { emit doneRequest(m_acceptResult, nullptr); }
void Widget_ConfirmBox::okRequest() { emit doneRequest(m_acceptResult, nullptr); }
void Widget_ConfirmBox::cancelRequest() { emit doneRequest(m_cancelResult, nullptr); }
void Widget_ConfirmBox::confirmRequest() { emit doneRequest(m_acceptResult, nullptr); }

void Widget_ConfirmBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit doneRequest(m_acceptResult, nullptr);
    event->ignore();
}
