#include "widget_rights_add.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "tnright.h"
#include "tnrightheadview.h"
#include "zqchanneldata.h"
#include "zqchannelrightsdelegate.h"
#include "zqchannelrightsmodel.h"
#include "zqchannelrighttable.h"
#include "zqchannelrighttreedelegate.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbasetableview.h"
#include "zqclientbasetreeview.h"
#include "zqclienthidewidgetbtn.h"
#include "zqclienticonlineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmultiplecombobox.h"
#include "zqcuruserright.h"
#include "zqcurrentuser.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqrightsmodel.h"
#include "zqthemepath.h"
#include "zquser.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const int kEditorBackground = 113;
const int kFilterPlaceholderText = 475;
const int kFilterWidth = 240;
const int kNameText = 478;
const int kRightsText = 838;
const int kAllText = 14;
const int kAllOnText = 2447;
const int kAllOffText = 2448;
const int kSaveText = 221;
const int kRefreshText = 1231;
const int kIconButtonSide = 32;
const int kRightSpacing = 12;
const int kRowSpacing = 6;
const int kButtonMargin = 12;

const int kEmptyNameText = 284;
const int kNameTakenText = 1257;
const int kSavedText = 690;
const int kNotSavedText = 5441;
const int kNotAllowedText = 5442;

const int kMinNumberWidth = 40;
const int kMinNameWidth = 160;
const int kMinRightWidth = 120;
const int kTextAllowance = 8;
const int kArrowAllowance = 48;

zqCurUserRight::TreeLookup *lookup() { return zqCurUserRight::getTreeLookup(); }

// Group rights are the administrator's alone, whatever button led here.
bool mayEditGroups()
{
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    return cur && cur->type == 0;
}

zqgroupdata *deviceGroupNode(const DeviceIteminfo *device)
{
    zqCurUserRight::TreeLookup *tree = lookup();
    return tree && device ? tree->findGroupById(device->m_groupId) : nullptr;
}
} // namespace

Widget_Rights_Add::Widget_Rights_Add(TNRight *right, QWidget *parent)
    : Widget_DialogBase(parent)
    , m_right(right)
    , m_isNew(!right || right->id == 0)
{
    Q_ASSERT(right);
    setBaseSize(kBaseWidth, kBaseHeight);
    buildLayout();
    fillRights();
    m_pEditName->setText(m_right->name);

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setRecursiveFilteringEnabled(true);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setDynamicSortFilter(true);
    if (zqCurUserRight::TreeLookup *tree = lookup())
        m_proxy->setSourceModel(tree->treeModel());
    m_pTreeView->setModel(m_proxy);
    m_treeDelegate = new ZQChannelRightTreeDelegate(m_pTreeView);
    m_treeDelegate->setButtonsEnabled(!m_isNew);
    m_pTreeView->setItemDelegate(m_treeDelegate);

    m_model = new zqchannelrightsmodel(m_isNew ? 0 : quint64(m_right->id), this);
    m_gridDelegate = new zqchannelrightsdelegate(m_pChTableView);
    m_header = new TNRightHeadView(Qt::Horizontal, m_pChTableView);
    m_pChTableView->setHorizontalHeader(m_header);
    m_pChTableView->setModel(m_model);
    m_pChTableView->setItemDelegate(m_gridDelegate);
    m_pChTableView->setColumnHidden(zqchannelrightsmodel::kChannelNameColumn, true);
    if (!m_isNew) {
        m_hasDevice = hideDevicesOutside();
        m_proxy->invalidate();
    }
    setColumnWidths();
    if (const zqrightsmodel *rights = zqCurrentUser::rightsModel()) {
        for (const TNRight *group : rights->getRightMap())
            m_groupNames << group->name;
    }
    m_pBtnChRefresh->setEnabled(!m_isNew);

    connect(m_pBtnShow, &zqclienthidewidgetbtn::clicked, this, &Widget_Rights_Add::onBtnShowOrHide);
    connect(m_pFilterEdit, &QLineEdit::textChanged, this, &Widget_Rights_Add::SearchFilter);
    connect(m_pBtnChAllOn, &QPushButton::clicked, m_model, &zqchannelrightsmodel::onRightAllOn);
    connect(m_pBtnChAllOff, &QPushButton::clicked, m_model, &zqchannelrightsmodel::onRightAllOff);
    connect(m_pBtnChRefresh, &QPushButton::clicked, m_model, &zqchannelrightsmodel::refreshRightConfig);
    connect(m_pBtnChSave, &QPushButton::clicked, this, &Widget_Rights_Add::saveConfig);
    connect(m_pTreeView, &QAbstractItemView::clicked, this, &Widget_Rights_Add::onTreeClicked);
    connect(m_gridDelegate, &zqchannelrightsdelegate::AlarmChange, m_model,
            [this](int row, int state) { m_model->onRightRowChange(row, state != 0); });
    connect(m_header, &TNRightHeadView::AlarmChange, m_model,
            [this](int column, qulonglong state) { m_model->onRightColChange(column, state != 0); });
    connect(m_treeDelegate, &ZQChannelRightTreeDelegate::SigAddBtnClicked, this, &Widget_Rights_Add::onAddDevRight);
}

Widget_Rights_Add::~Widget_Rights_Add() = default;

void Widget_Rights_Add::buildLayout()
{
    m_pLeftFrame = new zqclientbaseframe(this);
    m_pLeftFrame->setObjectName(QStringLiteral("m_pLeftFrame"));
    m_pLeftFrame->setBackgroundColor(ColorManager::getColor(kEditorBackground));
    m_pFilterEdit = new zqclienticonlineedit(m_pLeftFrame);
    m_pFilterEdit->setObjectName(QStringLiteral("m_pFilterEdit"));
    m_pFilterEdit->setPlaceholderText(getLangText(kFilterPlaceholderText));
    m_pFilterEdit->setIcon(getSvgPath(QStringLiteral("preview/Zoom")));
    m_pFilterEdit->setBaseWidth(kFilterWidth);
    m_pTreeView = new zqclientbasetreeview(m_pLeftFrame);
    m_pTreeView->setObjectName(QStringLiteral("m_pTreeView"));
    auto *left = new QVBoxLayout(m_pLeftFrame);
    left->addWidget(m_pFilterEdit);
    left->addWidget(m_pTreeView, 1);
    m_pBtnShow = new zqclienthidewidgetbtn(this);
    m_pBtnShow->setObjectName(QStringLiteral("m_pBtnShow"));
    m_pBtnShow->setExpanded(true);

    m_pLabName = new zqclientbaselabel(getLangText(kNameText), this);
    m_pLabName->setObjectName(QStringLiteral("m_pLabName"));
    m_pEditName = new zqclientbaselineedit(this);
    m_pEditName->setObjectName(QStringLiteral("m_pEditName"));
    m_pLabBaseRight = new zqclientbaselabel(getLangText(kRightsText), this);
    m_pLabBaseRight->setObjectName(QStringLiteral("m_pLabBaseRight"));
    m_pBoxBaseRight = new zqclientmultiplecombobox(this);
    m_pBoxBaseRight->setObjectName(QStringLiteral("m_pBoxBaseRight"));
    m_pBtnChAllOn = zqLoginForms::button(kAllOnText, QStringLiteral("m_pBtnChAllOn"), this);
    m_pBtnChAllOff = zqLoginForms::button(kAllOffText, QStringLiteral("m_pBtnChAllOff"), this);
    const double wider = qMax(m_pBtnChAllOn->baseWidth(), m_pBtnChAllOff->baseWidth());
    m_pBtnChAllOn->setBaseWidth(wider);
    m_pBtnChAllOff->setBaseWidth(wider);
    m_pBtnChSave = new zqclienticonpushbtn(this);
    m_pBtnChSave->setObjectName(QStringLiteral("m_pBtnChSave"));
    m_pBtnChSave->setIconWithSize(getSvgPath(QStringLiteral("Alarm/Save")), QSize(kIconButtonSide, kIconButtonSide));
    m_pBtnChSave->setBaseSize(kIconButtonSide, kIconButtonSide);
    m_pBtnChSave->setBackgroundColor(Qt::transparent);
    m_pBtnChSave->setToolTip(getLangText(kSaveText));
    m_pBtnChRefresh = new zqclienticonpushbtn(this);
    m_pBtnChRefresh->setObjectName(QStringLiteral("m_pBtnChRefresh"));
    m_pBtnChRefresh->setIconWithSize(getSvgPath(QStringLiteral("Alarm/Refresh")),
                                     QSize(kIconButtonSide, kIconButtonSide));
    m_pBtnChRefresh->setBaseSize(kIconButtonSide, kIconButtonSide);
    m_pBtnChRefresh->setBackgroundColor(Qt::transparent);
    m_pBtnChRefresh->setToolTip(getLangText(kRefreshText));
    m_pChTableView = new zqclientbasetableview(this);
    m_pChTableView->setObjectName(QStringLiteral("m_pChTableView"));

    auto *row = new QHBoxLayout;
    row->setSpacing(kRowSpacing);
    row->addWidget(m_pLabName);
    row->addWidget(m_pEditName, 1);
    row->addWidget(m_pLabBaseRight);
    row->addWidget(m_pBoxBaseRight, 1);
    row->addWidget(m_pBtnChAllOn);
    row->addWidget(m_pBtnChAllOff);
    row->addWidget(m_pBtnChSave);
    row->addWidget(m_pBtnChRefresh);
    auto *right = new QVBoxLayout;
    right->setSpacing(kRightSpacing);
    right->setContentsMargins(kRightSpacing, kRightSpacing, kRightSpacing, kRightSpacing);
    right->addLayout(row);
    right->addWidget(m_pChTableView, 1);
    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pLeftFrame);
    outer->addWidget(m_pBtnShow);
    outer->addLayout(right, 1);
}

// Only the bits a new group has by default are offered, so customer flags that clear a bit keep it out.
void Widget_Rights_Add::fillRights()
{
    const TNRight defaults;
    QList<MultipleComboBoxEntry> entries;
    for (int bit = 0; bit < TNRight::kRightCount; ++bit) {
        if (!defaults.hasRight(bit))
            continue;
        MultipleComboBoxEntry entry;
        entry.id = quint8(bit);
        entry.text = zqrightsmodel::rightLabel(bit);
        entry.checked = m_right->hasRight(bit);
        entries << entry;
    }
    m_pBoxBaseRight->setEntries(getLangText(kAllText), entries);
}

void Widget_Rights_Add::setColumnWidths()
{
    const QFontMetrics metrics(m_pChTableView->baseFont());
    QList<int> widths;
    for (int column = 0; column < zqchannelrightsmodel::kColumnCount; ++column) {
        const int text = metrics.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString());
        if (column == 0)
            widths << qMax(text + kTextAllowance, kMinNumberWidth);
        else if (column < zqchannelrightsmodel::kFirstRightColumn)
            widths << qMax(text + kTextAllowance, kMinNameWidth);
        else if (column >= zqchannelrightsmodel::kColumnCount - 2)
            widths << qMax(text + kArrowAllowance, kMinNameWidth);
        else
            widths << qMax(text + kArrowAllowance, kMinRightWidth);
    }
    m_pChTableView->setColumnWidths(widths);
}

// Marks the tree nodes of devices outside the group; true when a device of the group is left.
bool Widget_Rights_Add::hideDevicesOutside()
{
    const QList<DeviceIteminfo *> devices = zqchannelrightsmodel::allDevices();
    for (const DeviceIteminfo *device : devices) {
        if (zqgroupdata *node = deviceGroupNode(device))
            node->m_rightsSelected = false;
    }
    qDebug() << "dev hide list:" << devices.size();
    bool inGroup = false;
    for (const DeviceIteminfo *device : devices) {
        if (m_model->isDevInRight(quint64(m_right->id), quint64(device->m_id))) {
            inGroup = true;
        } else if (zqgroupdata *node = deviceGroupNode(device)) {
            node->m_rightsSelected = true;
            qDebug() << "dev hide id:" << device->m_id << "itemName:" << node->getName();
        }
    }
    return inGroup;
}

void Widget_Rights_Add::SearchFilter()
{
    m_proxy->setFilterFixedString(m_pFilterEdit->text());
    m_pTreeView->expandAll();
}

void Widget_Rights_Add::onBtnShowOrHide()
{
    const bool show = m_pLeftFrame->isHidden();
    m_pLeftFrame->setVisible(show);
    m_pBtnShow->setExpanded(show);
}

void Widget_Rights_Add::onClickTreeItem(const QList<zqchanneldata *> &channels)
{
    m_pChTableView->setColumnHidden(zqchannelrightsmodel::kChannelNameColumn, channels.isEmpty());
    m_model->updateDevChannel(channels);
}

void Widget_Rights_Add::onClickDevItem(const QList<DeviceIteminfo *> &devices)
{
    m_pChTableView->setColumnHidden(zqchannelrightsmodel::kChannelNameColumn, true);
    m_model->updateDevLogin(devices, true);
}

// A device node shows its channels, a channel its device's channels, any other node the devices below it.
void Widget_Rights_Add::onTreeClicked(const QModelIndex &index)
{
    zqCurUserRight::TreeLookup *tree = lookup();
    zqitemdata *node = tree ? tree->itemAt(m_proxy->mapToSource(index)) : nullptr;
    if (!node)
        return;
    if (auto *channel = dynamic_cast<zqchanneldata *>(node)) {
        onClickTreeItem({channel});
        return;
    }
    auto *group = dynamic_cast<zqgroupdata *>(node);
    if (const DeviceIteminfo *device = group ? group->getDevice() : nullptr) {
        onClickTreeItem(zqchannelrightsmodel::deviceChannels(quint64(device->m_id)));
        return;
    }
    QList<DeviceIteminfo *> devices;
    QList<const zqitemdata *> pending{node};
    QSet<DeviceIteminfo *> seen;
    while (!pending.isEmpty()) {
        const zqitemdata *item = pending.takeFirst();
        if (auto *channel = dynamic_cast<const zqchanneldata *>(item)) {
            DeviceIteminfo *device = channel->getDevItem();
            if (device && !seen.contains(device)) {
                seen.insert(device);
                devices << device;
            }
        }
        for (const zqitemdata *below : item->m_children)
            pending << below;
    }
    onClickDevItem(devices);
}

void Widget_Rights_Add::onAddDevRight(const QModelIndex &index)
{
    zqCurUserRight::TreeLookup *tree = lookup();
    auto *node = dynamic_cast<zqgroupdata *>(tree ? tree->itemAt(m_proxy->mapToSource(index)) : nullptr);
    if (!node || node->getType() != zqitemdata::GroupNode)
        return;
    quint64 deviceId = 0;
    for (const DeviceIteminfo *device : zqchannelrightsmodel::allDevices()) {
        if (device->m_groupId == node->m_id)
            deviceId = quint64(device->m_id);
    }
    const QList<qint64> added = m_model->addDeviceToRight(quint64(m_right->id), deviceId);
    if (added.isEmpty())
        return;
    m_addedIds << added;
    node->m_rightsSelected = false;
    m_pTreeView->viewport()->update();
}

void Widget_Rights_Add::saveConfig()
{
    if (!mayEditGroups()) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    const QString name = m_pEditName->text();
    if (name.isEmpty()) {
        m_pEditName->setFocus();
        QToolTip::showText(m_pEditName->mapToGlobal(QPoint(0, 0)), getLangText(kEmptyNameText), m_pEditName);
        return;
    }
    for (const QString &taken : qAsConst(m_groupNames)) {
        if (taken != m_right->name && taken == name) {
            zqLoginForms::popup(kNameTakenText);
            return;
        }
    }
    // The record changes only once the tables hold the change.
    TNRight changed(*m_right);
    changed.name = name;
    const QMap<quint8, bool> states = m_pBoxBaseRight->getCheckStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        changed.setRight(it.key(), it.value());
    m_model->saveRightConfig();
    QMap<qint64, zqChannelRight> updated = m_model->collectForSave(quint64(changed.id));
    QMap<qint64, zqChannelRight> added;
    if (m_isNew) {
        added.swap(updated);
    } else {
        for (qint64 id : qAsConst(m_addedIds)) {
            if (updated.contains(id))
                added.insert(id, updated.take(id));
        }
    }
    if (!zqChannelRightTable::saveRightWithChannels(changed, added, updated)) {
        zqLoginForms::popup(kNotSavedText);
        return;
    }
    m_groupNames.removeOne(m_right->name);
    m_groupNames << changed.name;
    m_right->id = changed.id;
    m_right->name = changed.name;
    m_right->right = changed.right;
    m_addedIds.clear();
    zqLoginForms::popup(kSavedText);
    if (m_isNew)
        emit doneRequest(0, nullptr);
}
