#include "zqinputpsdwidget.h"

#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QRegExpValidator>
#include <QVBoxLayout>

zqinputpsdwidget::zqinputpsdwidget(QWidget *parent)
    : Widget_DialogBase(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(12);
    column->setContentsMargins(12, 12, 12, 12);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    fieldRow->setSpacing(12);
    fieldRow->setContentsMargins(12, 0, 12, 0);
    m_label = new zqclientbaselabel(getLangText(kLabelText), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_edit = new zqclientpasswordlineedit(this);
    m_edit->setObjectName(QStringLiteral("m_password"));
    fieldRow->addWidget(m_label);
    fieldRow->addWidget(m_edit);
    column->addLayout(fieldRow);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_ok = new zqclienticonpushbtn(getLangText(715), this);
    m_ok->setObjectName(QStringLiteral("m_btnok"));
    m_cancel = new zqclienticonpushbtn(getLangText(28), this);
    m_cancel->setObjectName(QStringLiteral("m_btncancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    column->addLayout(buttons);
    m_ok->adjustWidthToText(12);
    m_cancel->adjustWidthToText(12);
    const double width = qMax(m_ok->baseWidth(), m_cancel->baseWidth());
    m_ok->setBaseWidth(width);
    m_cancel->setBaseWidth(width);
    m_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[ -~]+$")), m_edit));
    connect(m_ok, &QPushButton::clicked, this, &zqinputpsdwidget::onOkClicked);
    connect(m_cancel, &QPushButton::clicked, this, &zqinputpsdwidget::onCancelClicked);
}

QString zqinputpsdwidget::rangeText() const
{
    return getLangText(kRangeText).arg(m_minimum).arg(m_maximum);
}

void zqinputpsdwidget::setLengthRange(int minimum, int maximum)
{
    m_edit->setLengthLimitEnabled(true);
    m_edit->setMaxLength(maximum);
    m_minimum = minimum;
    m_maximum = maximum;
    m_edit->setToolTip(rangeText());
}

void zqinputpsdwidget::onOkClicked()
{
    // A password is taken as typed: blanks at its ends are part of it.
    const QString entry = m_edit->text();
    if (entry.size() < m_minimum || entry.size() > m_maximum) {
        zqclientmsgpopup::getInstance()->showMessage(rangeText(), false, 0, 0, 6);
        return;
    }
    m_password = entry;
    emit doneRequest(1, nullptr);
}

void zqinputpsdwidget::onCancelClicked() { emit doneRequest(-1, nullptr); }
