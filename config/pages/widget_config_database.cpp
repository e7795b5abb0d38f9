#include "widget_config_database.h"

#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kBasicText = 2882;
constexpr int kAlarmText = 2883;
constexpr int kLocalText = 2884;
constexpr int kPasswordText = 174;
constexpr int kOkText = 715;
constexpr int kCancelText = 28;
constexpr int kButtonMargin = 20;
} // namespace

Widget_config_database::Widget_config_database(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("Widget_config_database"));
    resize(350, 150);
    initForm();
}

void Widget_config_database::initForm()
{
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(8);
    column->setContentsMargins(12, 16, 12, 8);

    auto *choices = new QHBoxLayout;
    choices->setObjectName(QStringLiteral("horizontalLayout"));
    m_pChkBasic = new zqclientbasecheckbox(getLangText(kBasicText), this);
    m_pChkBasic->setObjectName(QStringLiteral("m_pChkBasic"));
    m_pChkAlarm = new zqclientbasecheckbox(getLangText(kAlarmText), this);
    m_pChkAlarm->setObjectName(QStringLiteral("m_pChkAlarm"));
    m_pChkLocal = new zqclientbasecheckbox(getLangText(kLocalText), this);
    m_pChkLocal->setObjectName(QStringLiteral("m_pChkLocal"));
    for (zqclientbasecheckbox *box : {m_pChkBasic, m_pChkAlarm, m_pChkLocal}) {
        choices->addWidget(box);
        box->setChecked(true);
        box->hide();
    }
    m_pChkBasic->setEnabled(false);
    column->addLayout(choices);

    auto *entry = new QHBoxLayout;
    entry->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_pLabPassword = new zqclientbaselabel(getLangText(kPasswordText), this);
    m_pLabPassword->setObjectName(QStringLiteral("m_pLabPassword"));
    m_pLinePassword = new zqclientpasswordlineedit(this);
    m_pLinePassword->setObjectName(QStringLiteral("m_pLinePassword"));
    m_pLinePassword->setEchoMode(QLineEdit::Password);
    m_pLinePassword->setRegExp(QStringLiteral("[0-9]+$"));
    m_pLinePassword->setMaxLength(kMaxLength);
    m_pLinePassword->setToolTip(getLangText(kTooShortText));
    entry->addWidget(m_pLabPassword);
    entry->addWidget(m_pLinePassword, 1);
    column->addLayout(entry);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(8);
    m_pBtnOK = new zqclienticonpushbtn(getLangText(kOkText), this);
    m_pBtnOK->setObjectName(QStringLiteral("m_pBtnOK"));
    m_pBtnCancel = new zqclienticonpushbtn(getLangText(kCancelText), this);
    m_pBtnCancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    m_pBtnOK->adjustWidthToText(kButtonMargin);
    m_pBtnCancel->adjustWidthToText(kButtonMargin);
    const double width = qMax(m_pBtnOK->baseWidth(), m_pBtnCancel->baseWidth());
    m_pBtnOK->setBaseWidth(width);
    m_pBtnCancel->setBaseWidth(width);
    buttons->addStretch();
    buttons->addWidget(m_pBtnOK);
    buttons->addWidget(m_pBtnCancel);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(m_pBtnOK, &QPushButton::clicked, this, &Widget_config_database::onOKClicked);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &Widget_config_database::onCancelClicked);
}

QString Widget_config_database::password() const { return m_pLinePassword->text().trimmed(); }

int Widget_config_database::getExportFlags() const
{
    return (m_pChkBasic->isChecked() ? BasicData : 0) | (m_pChkAlarm->isChecked() ? AlarmData : 0) |
           (m_pChkLocal->isChecked() ? LocalData : 0);
}

void Widget_config_database::onOKClicked()
{
    if (password().size() < kMinLength) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kTooShortText), false, 0, 0, kPopupSeconds);
        return;
    }
    emit doneRequest(1, nullptr);
}

void Widget_config_database::onCancelClicked() { emit doneRequest(-1, nullptr); }
