#include "widget_device_modify_name.h"

#include "deviceiteminfo.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqcustomtreewidget.h"
#include "zqequipmentmodel.h"
#include "zqtreemodel.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
constexpr int kSpacing = 12;
constexpr int kSideMargin = 40;
constexpr int kNoDevice = -1;
} // namespace

Widget_Device_Modify_Name::Widget_Device_Modify_Name(DeviceIteminfo *device, QWidget *parent)
    : Widget_DialogBase(parent), m_device(device)
{
    setObjectName(QStringLiteral("Widget_Device_Modify_Name"));
    setBaseSize(kBaseWidth, kBaseHeight);
    m_Label = new zqclientbaselabel(getLangText(kLabelText), this);
    m_Label->setObjectName(QStringLiteral("m_Label"));
    m_LineEditDevName = new zqclientbaselineedit(this);
    m_LineEditDevName->setObjectName(QStringLiteral("m_LineEditDevName"));
    m_LineEditDevName->setMaxByteLength(kMaxNameBytes);
    if (device)
        m_LineEditDevName->setText(device->m_name);
    m_BtnModify = new zqclienticonpushbtn(getLangText(kModifyText), this);
    m_BtnModify->setObjectName(QStringLiteral("m_BtnModify"));
    m_BtnModify->adjustWidthToText(kButtonMargin);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(kSpacing);
    column->setContentsMargins(kSideMargin, kSpacing, kSideMargin, kSpacing);
    column->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_Label);
    row->addWidget(m_LineEditDevName);
    column->addLayout(row);
    column->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_BtnModify);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(m_BtnModify, &QPushButton::clicked, this, &Widget_Device_Modify_Name::OnModifyBtnClicked);
}

QString Widget_Device_Modify_Name::getName() const { return m_LineEditDevName->text().trimmed(); }

void Widget_Device_Modify_Name::OnModifyBtnClicked()
{
    const QString name = getName();
    int refusal = 0;
    zqtreemodel *tree = zqcustomtreewidget::treeModel();
    const zqEquipmentModel *list = tree ? tree->equipmentModel() : nullptr;
    if (name.isEmpty())
        refusal = kEmptyText;
    else if (name.contains(QLatin1Char('\'')))
        refusal = kApostropheText;
    else if (list && list->isDeviceNameUsed(m_device ? qulonglong(m_device->m_id) : qulonglong(kNoDevice), name))
        refusal = kUsedText;
    m_lastRefusal = refusal;
    if (refusal != 0) {
        m_LineEditDevName->setFocus();
        QToolTip::showText(m_LineEditDevName->mapToGlobal(QPoint(0, 0)), getLangText(refusal), m_LineEditDevName);
        return;
    }
    emit doneRequest(0, nullptr);
}
