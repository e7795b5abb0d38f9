#include "widget_qbarcode.h"

#include "qbarcode.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
constexpr int kLabelText = 580;
constexpr int kCodeSize = 130;
} // namespace

Widget_QBarcode::Widget_QBarcode(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("Mydialogwidget"));
    resize(300, 200);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->setContentsMargins(12, 12, 12, 12);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    label = new zqclientbaselabel(this);
    label->setText(getLangText(kLabelText));
    m_pP2PShowEdit = new zqclientbaselineedit(this);
    m_pP2PShowEdit->setReadOnly(true);
    row->addWidget(label);
    row->addWidget(m_pP2PShowEdit, 1);
    column->addLayout(row);
    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    m_pQBarcode = new QBarcode(this);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addWidget(m_pQBarcode, 1, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    column->addLayout(grid);
}

void Widget_QBarcode::setBarcodeInfo(const QString &caption, const QString &text)
{
    m_pP2PShowEdit->setText(caption);
    m_pQBarcode->setBarcodeSize(kCodeSize);
    m_pQBarcode->setBaseSize(kCodeSize, kCodeSize);
    m_pQBarcode->setText(text.isEmpty() ? caption : text);
}

QString Widget_QBarcode::shownText() const { return m_pP2PShowEdit->text(); }
