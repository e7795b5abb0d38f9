#include "widget_cloudgrp_select.h"

#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 12;
constexpr int kWidth = 360;
constexpr int kHeight = 140;
} // namespace

Widget_CloudGrp_Select::Widget_CloudGrp_Select(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("Widget_CloudGrp_Select"));
    setBaseSize(kWidth, kHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_labTips = new zqclientbaselabel(this);
    m_labTips->setObjectName(QStringLiteral("m_labTips"));
    m_labTips->setText(getLangText(kTipsText));
    m_labTips->setWordWrap(true);
    m_labTips->hide();
    column->addWidget(m_labTips);
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_btnOk = new zqclienticonpushbtn(getLangText(kOkText), this);
    m_btnOk->setObjectName(QStringLiteral("m_btnOk"));
    m_btnCancel = new zqclienticonpushbtn(getLangText(kCancelText), this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    row->addWidget(m_btnOk);
    row->addWidget(m_btnCancel);
    column->addLayout(row);
    connect(m_btnOk, &QPushButton::clicked, this, &Widget_CloudGrp_Select::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &Widget_CloudGrp_Select::cancel);
}

void Widget_CloudGrp_Select::setBtnOkVisible(bool visible) { m_btnOk->setVisible(visible); }
void Widget_CloudGrp_Select::setLabTipsVisible(bool visible) { m_labTips->setVisible(visible); }
bool Widget_CloudGrp_Select::okVisible() const { return !m_btnOk->isHidden(); }
bool Widget_CloudGrp_Select::tipsVisible() const { return !m_labTips->isHidden(); }

void Widget_CloudGrp_Select::accept()
{
    // Without the OK button there is nothing to accept.
    if (m_btnOk->isHidden())
        return;
    emit doneRequest(1, nullptr);
}

void Widget_CloudGrp_Select::cancel() { emit doneRequest(-1, nullptr); }
