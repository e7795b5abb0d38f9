#include "widget_account_info.h"

#include "zqclientbaselabel.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudmanage.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqthemepath.h"

#include <QVBoxLayout>

namespace {
const int kMargin = 20;
const int kSpaceAbove = 55;
const int kSpaceBelow = 54;
const int kAccountPixels = 17;
const int kAccountPadding = 2;
const int kAccountText = 1984;
} // namespace

widget_account_info::widget_account_info(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBaseSize(kBaseWidth, kBaseHeight);
    resize(kBaseWidth, kBaseHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addLayout(zqLoginForms::logoCloseRow(this, &m_LoginWay, &m_pBtnClose));
    layout->addSpacing(kSpaceAbove);
    m_labAccount = new zqclientbaselabel(this);
    m_labAccount->setObjectName(QStringLiteral("m_labAccount"));
    m_labAccount->setFontPixelSize(kAccountPixels);
    m_labAccount->setBold(true);
    m_labAccount->setPadding(kAccountPadding);
    m_labAccount->setAlignment(Qt::AlignCenter);
    m_labAccount->setText(
        QStringLiteral("%1: %2").arg(getLangText(kAccountText), zqcloudmanage::getInstance()->email()));
    layout->addWidget(m_labAccount);
    layout->addSpacing(kSpaceBelow);
    connect(m_pBtnClose, &QPushButton::clicked, this, [this] { emit doneRequest(-1, nullptr); });
    zqLoginForms::enableDragging(this);
}

void widget_account_info::showModal()
{
    auto *content = new widget_account_info;
    zqdialogbase host(content, QString());
    host.getTitleBar()->hide();
    host.setWindowModality(Qt::ApplicationModal);
    host.exec();
}

void widget_account_info::paintEvent(QPaintEvent *event)
{
    zqLoginForms::paintCloudBackground(this, &m_background);
    Widget_DialogBase::paintEvent(event);
}
