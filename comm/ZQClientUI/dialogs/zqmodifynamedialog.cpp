#include "zqmodifynamedialog.h"

#include "colormanager.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientbasetablewidget.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegExpValidator>
#include <QToolTip>
#include <QVBoxLayout>

zqModifyNameDialog::zqModifyNameDialog(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBaseHeight(200);
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setContentsMargins(32, 32, 32, 12);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(10);
    auto *nameGrid = new QGridLayout;
    nameGrid->setObjectName(QStringLiteral("gridLayout_2"));
    nameGrid->setHorizontalSpacing(12);
    m_labelName = new zqclientbaselabel(getLangText(717), this);
    m_labelName->setObjectName(QStringLiteral("m_pLabName"));
    m_labelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_edit = new zqclientbaselineedit(this);
    m_edit->setObjectName(QStringLiteral("m_pEditName"));
    m_edit->setMaxLength(32);
    m_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[A-Za-z0-9]+$")), m_edit));
    m_tips = new zqclientbaselabel(getLangText(3356), this);
    m_tips->setObjectName(QStringLiteral("m_pLabTips"));
    m_tips->setFontPixelSize(12);
    m_tips->setTextColor(ColorManager::getColor(ColorManager::CN_BLOCKED));
    nameGrid->addWidget(m_labelName, 0, 0);
    nameGrid->addWidget(m_edit, 0, 1);
    nameGrid->addWidget(m_tips, 1, 1);
    column->addLayout(nameGrid);

    auto *related = new QVBoxLayout;
    related->setObjectName(QStringLiteral("verticalLayout_4"));
    related->setSpacing(0);
    related->setContentsMargins(0, 0, 0, 0);
    m_caption = new zqclientbaselabel(getLangText(3496), this);
    m_caption->setObjectName(QStringLiteral("label"));
    m_caption->setMargin(5);
    m_caption->setBaseHeight(32);
    m_frame = new zqclientbaseframe(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setBorderWidth(1);
    m_frame->setBorderColor(ColorManager::getColor(ColorManager::CN_INPUTWIDGET_BORDER));
    m_frame->setBorderRadius(4);
    m_frame->setBaseHeight(0);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new zqclientbasetablewidget(m_frame);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({getLangText(106), getLangText(480)});
    m_table->setColumnWidths({85, 0});
    m_table->setRowHeight(kRowHeight);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->verticalHeader()->hide();
    frameLayout->addWidget(m_table);
    related->addWidget(m_caption);
    related->addWidget(m_frame);
    m_caption->hide();
    m_frame->hide();
    column->addLayout(related);
    column->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_ok = new zqclienticonpushbtn(getLangText(715), this);
    m_ok->setObjectName(QStringLiteral("m_pBtnOK"));
    m_cancel = new zqclienticonpushbtn(getLangText(28), this);
    m_cancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    column->addLayout(buttons);
    outer->addLayout(column, 0, 0);
    m_ok->adjustWidthToText(20);
    m_cancel->adjustWidthToText(20);
    const double width = qMax(m_ok->baseWidth(), m_cancel->baseWidth());
    m_ok->setBaseWidth(width);
    m_cancel->setBaseWidth(width);
    connect(m_ok, &QPushButton::clicked, this, &zqModifyNameDialog::onOkclicked);
    connect(m_cancel, &QPushButton::clicked, this, &zqModifyNameDialog::onCancelclicked);
}

void zqModifyNameDialog::setName(const QStringList &namesInUse, const QString &current)
{
    m_inUse = namesInUse;
    m_edit->setText(current);
}

QString zqModifyNameDialog::getName() const { return m_edit->text(); }

void zqModifyNameDialog::setRelatedNames(const QStringList &first, const QStringList &second)
{
    const QStringList rows = first + second;
    m_table->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        m_table->setCenterItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        m_table->setCenterItem(i, 1, new QTableWidgetItem(rows.at(i)));
    }
    const int n = rows.size();
    double h = (n + 1) * kRowHeight;
    if (n > 0)
        h = qMin(h, kTableLimit);
    m_frame->setBaseHeight(h + 4);
    setBaseHeight(h + 200);
    m_caption->setVisible(n > 0);
    m_frame->setVisible(n > 0);
}

void zqModifyNameDialog::onOkclicked()
{
    const QString name = getName();
    if (name.isEmpty()) {
        m_edit->setFocus();
        QToolTip::showText(m_edit->mapToGlobal(QPoint(0, 0)), getLangText(kEmptyText), m_edit);
        return;
    }
    if (m_inUse.contains(name, Qt::CaseSensitive)) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kInUseText), false, 0, 0, 6);
        m_edit->setFocus();
        QToolTip::showText(m_edit->mapToGlobal(QPoint(0, 0)), getLangText(kInUseText), m_edit);
        return;
    }
    emit doneRequest(1, nullptr);
}

void zqModifyNameDialog::onCancelclicked() { emit doneRequest(-1, nullptr); }
