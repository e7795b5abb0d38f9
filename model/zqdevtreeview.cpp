#include "zqdevtreeview.h"

#include "deviceiteminfo.h"
#include "widget_confirmbox.h"
#include "widget_group_add.h"
#include "zqchanneldata.h"
#include "zqclientbaseaction.h"
#include "zqclientbasemenu.h"
#include "zqclientmsgpopup.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqtreedrag.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"
#include "zqtreeview.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>

namespace {
constexpr int kDeleteText = 54;
constexpr int kConfirmTitleText = 57;
constexpr int kDeleteConfirmText = 59;
constexpr int kRenameGroupTitleText = 141;
constexpr int kNoRowText = 193;
constexpr int kInUseConfirmText = 250;
constexpr int kDefaultGroupNameText = 503;
constexpr int kNewGroupText = 504;
constexpr int kNewGroupLabelText = 720;
constexpr int kRenameChannelTitleText = 1063;
constexpr int kNoImportTargetText = 1723;
constexpr int kNoGroupText = 1724;
constexpr int kNoGroupOrChannelText = 1725;
constexpr int kHoldsGroupsText = 1795;
constexpr int kHoldsChannelsText = 1796;
constexpr int kModifyText = 2112;
constexpr int kTooDeepText = 3650;

bool isChannel(const zqitemdata *node) { return node && node->getType() == zqitemdata::ChannelNode; }
bool isGroup(const zqitemdata *node) { return node && node->getType() == zqitemdata::GroupNode; }

QStringList groupChildNames(const zqitemdata *node)
{
    QStringList names;
    if (node)
        for (const zqitemdata *child : node->m_children)
            if (!isChannel(child))
                names << child->getName();
    return names;
}
} // namespace

zqDevtreeview::zqDevtreeview(QWidget *parent)
    : zqclientbasetreeview(parent)
{
    setAnimated(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideMiddle);
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    connect(this, &QAbstractItemView::clicked, this, &zqDevtreeview::clickTreeitem);
    m_menu = new zqclientbasemenu(this);
    m_actNew = m_menu->addAction(getLangText(kNewGroupText));
    m_actModify = m_menu->addAction(getLangText(kModifyText));
    m_actDelete = m_menu->addAction(getLangText(kDeleteText));
    connect(m_actNew, &QAction::triggered, this, [this] { OnTriggeredNewGroup(m_contextIndex); });
    connect(m_actModify, &QAction::triggered, this, [this] { OnTriggeredModify(m_contextIndex); });
    connect(m_actDelete, &QAction::triggered, this, [this] { OnTriggeredDelete(m_contextIndex); });
}

void zqDevtreeview::setProxyModel(zqtreemodelproxy *proxy) { m_proxy = proxy; }

zqtreemodel *zqDevtreeview::treeModel() const
{
    return m_proxy ? qobject_cast<zqtreemodel *>(m_proxy->sourceModel()) : nullptr;
}

QModelIndex zqDevtreeview::toTree(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid() || !m_proxy)
        return QModelIndex();
    return viewIndex.model() == m_proxy ? m_proxy->mapToSource(viewIndex) : QModelIndex();
}

QModelIndex zqDevtreeview::actionIndex(const QModelIndex &viewIndex) const
{
    const QModelIndex mapped = toTree(viewIndex);
    return mapped.isValid() ? mapped : toTree(currentIndex());
}

void zqDevtreeview::showMessage(int textId) { zqclientmsgpopup::getInstance()->showMessage(getLangText(textId)); }

QString zqDevtreeview::askName(const QStringList &existingNames, const QString &defaultName, int labelId, int titleId)
{
    auto *content = new Widget_Group_Add(existingNames);
    content->setLabelText(getLangText(labelId));
    content->setTexts(defaultName, getLangText(Widget_Group_Add::kOkText));
    zqdialogbase dialog(content, getLangText(titleId), this);
    if (dialog.exec() != 1)
        return QString();
    return content->getName();
}

bool zqDevtreeview::confirm(int textId, int titleId)
{
    zqdialogbase dialog(new Widget_ConfirmBox(getLangText(textId)), getLangText(titleId), this);
    return dialog.exec() == 0;
}

void zqDevtreeview::newGroupUnder(zqitemdata *parent, const QString &defaultName)
{
    zqtreemodel *tree = treeModel();
    const QString name = askName(groupChildNames(parent), defaultName, kNewGroupLabelText, kNewGroupText);
    if (!tree || name.isNull())
        return;
    auto *group = new zqgroupdata;
    group->setName(name);
    group->m_parentId = parent->m_id;
    group->m_groupType = zqgroupdata::CustomGroup;
    group->m_offline = false;
    // A refused group stays ours.
    if (!tree->addGroup(group, true))
        delete group;
}

void zqDevtreeview::OnTriggeredNewGroup(const QModelIndex &index)
{
    zqtreemodel *tree = treeModel();
    const QModelIndex target = actionIndex(index);
    zqitemdata *node = tree ? tree->getItem(target) : nullptr;
    if (!node || (node->getType() != zqitemdata::CustomGroupRoot && node->getType() != zqitemdata::GroupNode))
        return showMessage(kNoGroupText);
    for (const zqitemdata *child : qAsConst(node->m_children))
        if (isChannel(child))
            return showMessage(kHoldsChannelsText);
    int depth = 1;
    for (const zqitemdata *walk = node; walk && walk->getType() != zqitemdata::CustomGroupRoot;) {
        const auto *group = qobject_cast<const zqgroupdata *>(walk);
        walk = group ? tree->findGroupById(group->m_parentId) : nullptr;
        if (walk)
            ++depth;
    }
    if (depth > kMaxCustomDepth)
        return showMessage(kTooDeepText);
    newGroupUnder(node, QString());
}

void zqDevtreeview::addChildGroup()
{
    zqtreemodel *tree = treeModel();
    zqitemdata *node = tree ? tree->getItem(toTree(currentIndex())) : nullptr;
    if (!node)
        return showMessage(kNoRowText);
    newGroupUnder(node, getLangText(kDefaultGroupNameText));
}

void zqDevtreeview::addRootChildGroup()
{
    zqtreemodel *tree = treeModel();
    if (tree && tree->customRoot())
        newGroupUnder(tree->customRoot(), getLangText(kDefaultGroupNameText));
}

zqitemdata *zqDevtreeview::editedNode(const QModelIndex &index)
{
    zqtreemodel *tree = treeModel();
    const QModelIndex target = actionIndex(index);
    if (!tree || !target.isValid()) {
        showMessage(kNoGroupOrChannelText);
        return nullptr;
    }
    zqitemdata *node = tree->getItem(target);
    if (node && !isGroup(node) && !isChannel(node)) {
        showMessage(kNoGroupOrChannelText);
        return nullptr;
    }
    return node;
}

void zqDevtreeview::OnTriggeredModify(const QModelIndex &index)
{
    zqtreemodel *tree = treeModel();
    zqitemdata *node = editedNode(index);
    if (!node)
        return;
    const bool group = isGroup(node);
    const QString name = askName(group ? groupChildNames(node->m_parentNode) : QStringList(), node->getName(),
                                 kModifyText, group ? kRenameGroupTitleText : kRenameChannelTitleText);
    if (name.isNull())
        return;
    const QString oldName = node->getName();
    node->setName(name);
    const bool saved = group ? tree->saveGroup(static_cast<zqgroupdata *>(node))
                             : tree->saveChannel(static_cast<zqchanneldata *>(node));
    // The tree never shows a name the database did not take.
    if (!saved)
        node->setName(oldName);
    tree->refreshNode(node);
    clickTreeitem();
}

void zqDevtreeview::OnTriggeredDelete(const QModelIndex &index)
{
    zqitemdata *node = editedNode(index);
    if (!node)
        return;
    if (isChannel(node)) {
        auto *channel = static_cast<zqchanneldata *>(node);
        if (!channel->getDevItem())
            return;
        deleteChannelNode(channel);
        clickTreeitem();
        return;
    }
    deleteGroupTree(node);
}

void zqDevtreeview::delCurGroup()
{
    zqtreemodel *tree = treeModel();
    zqitemdata *node = tree ? tree->getItem(toTree(currentIndex())) : nullptr;
    if (!node || node->getType() == zqitemdata::RootNode || node->getType() == zqitemdata::CustomGroupRoot)
        return showMessage(kNoRowText);
    deleteGroupTree(node);
}

void zqDevtreeview::deleteGroupTree(zqitemdata *node)
{
    zqtreemodel *tree = treeModel();
    if (tree && tree->hasChannelsInUse(node)) {
        if (!confirm(kInUseConfirmText, kConfirmTitleText))
            return;
        for (zqchanneldata *channel : tree->getInUseChannels())
            if (channel->getDevItem())
                emit stopChannelAlarmLink(channel);
    } else if (!confirm(kDeleteConfirmText, kConfirmTitleText)) {
        return;
    }
    deleteSubtree(node);
    clickTreeitem();
}

void zqDevtreeview::deleteSubtree(zqitemdata *node)
{
    zqtreemodel *tree = treeModel();
    // The model deletes each child as it goes, so the first child is always the next one.
    for (int count = node->childCount(); count > 0 && node->childCount() > 0; --count)
        deleteSubtree(node->childAt(0));
    if (isGroup(node))
        tree->deleteGroup(node->m_id, true);
    else if (isChannel(node))
        tree->deleteChannel(node->m_id);
}

void zqDevtreeview::deleteChannelNode(zqchanneldata *channel)
{
    if (DeviceIteminfo *device = channel->getDevItem()) {
        bool flag = true;
        device->closeSessions(int(channel->m_channelNo), flag);
    }
    emit stopChannelAlarmLink(channel);
    treeModel()->deleteChannel(channel->m_id);
}

void zqDevtreeview::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_contextMenuEnabled) {
        // The page under the view may offer its own.
        event->ignore();
        return;
    }
    m_contextIndex = indexAt(event->pos());
    zqtreemodel *tree = treeModel();
    const QModelIndex mapped = toTree(m_contextIndex);
    const zqitemdata *node = tree ? tree->getItem(mapped) : nullptr;
    bool canNew = false;
    bool canEdit = false;
    if (!mapped.isValid()) {
        canNew = true;
    } else if (!node) {
        canEdit = true;
    } else if (node->getType() == zqitemdata::GroupNode) {
        canNew = canEdit = true;
    } else if (node->getType() == zqitemdata::ChannelNode) {
        canEdit = true;
    } else if (node->getType() == zqitemdata::CustomGroupRoot) {
        canNew = true;
    } else {
        return;
    }
    m_actNew->setEnabled(canNew);
    m_actModify->setEnabled(canEdit);
    m_actDelete->setEnabled(canEdit);
    m_menu->popup(event->globalPos());
}

void zqDevtreeview::clickTreeitem(const QModelIndex &)
{
    zqtreemodel *tree = treeModel();
    if (!tree)
        return;
    zqitemdata *node = tree->getItem(toTree(currentIndex()));
    if (node && node->getType() == zqitemdata::CustomGroupRoot)
        return;
    m_clickedChannels = tree->getChannelsUnder(node, zqtreemodel::OwnOnly);
    emit showAllchannel(m_clickedChannels);
    QList<quint64> ids;
    const auto *group = qobject_cast<const zqgroupdata *>(node);
    if (node && node->getType() == zqitemdata::RootNode) {
        ids << zqtreemodel::kDeviceRootId;
    } else if (node && node->getType() == zqitemdata::CloudRoot) {
        for (const zqgroupdata *folder : tree->getAllGroups())
            if (folder->m_groupType == zqgroupdata::CloudFolder)
                ids << folder->m_id;
    } else if (group && group->m_groupType == zqgroupdata::CloudFolder) {
        ids << group->m_id;
    }
    if (!ids.isEmpty())
        m_clickedChannels.clear();
    if (!m_clickedChannels.isEmpty()) {
        emit showDevChannel(m_clickedChannels);
    } else {
        QList<DeviceIteminfo *> devices;
        if (!ids.isEmpty() && tree->equipmentModel()) {
            for (DeviceIteminfo *device : tree->equipmentModel()->getDevList()) {
                if (device->m_devType == DeviceIteminfo::DevPoeSwitch || device->m_devType == DeviceIteminfo::DevUnknown
                    || device->m_devType == DeviceIteminfo::DevIpSpeaker || device->isCloudDevice())
                    continue;
                const zqgroupdata *deviceGroup = tree->findGroupById(device->m_groupId);
                if (deviceGroup && ids.contains(deviceGroup->m_parentId))
                    devices << device;
            }
        }
        emit showDeviceList(devices);
    }
    if (!node)
        return;
    DeviceIteminfo *speaker = nullptr;
    if (group && node->getType() != zqitemdata::RootNode && group->isSpeakerGroup()) {
        DeviceIteminfo *device = group->getDevice();
        speaker = device && device->isOnline() ? device : nullptr;
    }
    emit showSpeakerDev(speaker);
}

void zqDevtreeview::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    zqclientbasetreeview::mousePressEvent(event);
}

void zqDevtreeview::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QTreeView::mouseReleaseEvent(event);
}

void zqDevtreeview::mouseMoveEvent(QMouseEvent *event)
{
    zqtreemodel *tree = treeModel();
    if (!tree)
        return;
    const QModelIndex mapped = toTree(indexAt(event->pos()));
    tree->m_buttonHoverIndex = QPersistentModelIndex();
    if (!mapped.isValid())
        return;
    if (viewport()->rect().contains(event->pos())) {
        event->accept();
        tree->m_buttonHoverIndex = mapped;
        const zqitemdata *node = tree->getItem(mapped);
        tree->m_hoverButtonsHidden = node
            && (node->getType() == zqitemdata::RootNode || node->getType() == zqitemdata::CustomGroupRoot);
    }
    viewport()->update();
    QTreeView::mouseMoveEvent(event);
}

void zqDevtreeview::leaveEvent(QEvent *event)
{
    if (zqtreemodel *tree = treeModel())
        tree->m_buttonHoverIndex = QPersistentModelIndex();
    viewport()->update();
    zqclientbasetreeview::leaveEvent(event);
}

QObject *zqDevtreeview::dragSource(const QDropEvent *event) const { return event->source(); }

void zqDevtreeview::dragEnterEvent(QDragEnterEvent *event) { event->accept(); }

void zqDevtreeview::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (zqtreemodel *tree = treeModel())
        tree->m_dropIndex = QPersistentModelIndex();
    viewport()->update();
    QTreeView::dragLeaveEvent(event);
}

bool zqDevtreeview::sourceIsGroup(QDropEvent *event, const QModelIndex &target, const QModelIndex &source)
{
    zqtreemodel *tree = treeModel();
    m_dropAllowed = false;
    if (!tree || target == source) {
        event->ignore();
        return false;
    }
    for (QModelIndex walk = target; walk.isValid(); walk = walk.parent()) {
        if (walk == source) {
            event->ignore();
            return false;
        }
    }
    const zqitemdata *targetNode = tree->getItem(target);
    const zqitemdata *sourceNode = tree->getItem(source);
    if (!targetNode || !sourceNode)
        return false;
    if (isChannel(targetNode)) {
        if (!isChannel(sourceNode))
            return false;
    } else {
        for (const zqitemdata *child : targetNode->m_children) {
            if (!isChannel(child) && isChannel(sourceNode))
                return false;
            if (isChannel(child) && !isChannel(sourceNode))
                return false;
            if (!isChannel(child) && child->getName() == sourceNode->getName()) {
                qInfo() << "Do not put the same group name in the same parent organization";
                return false;
            }
        }
    }
    event->accept();
    tree->m_dropIndex = target;
    tree->m_dropAbove = false;
    m_dropAllowed = true;
    return true;
}

void zqDevtreeview::dragMoveEvent(QDragMoveEvent *event)
{
    zqtreemodel *tree = treeModel();
    if (!tree)
        return;
    m_dropAllowed = false;
    const QModelIndex target = toTree(indexAt(event->pos()));
    if (!target.isValid())
        return;
    tree->m_dropIndex = QPersistentModelIndex();
    if (m_pressed) {
        const QModelIndex source = toTree(currentIndex());
        if (!source.isValid() || dragSource(event) != this) {
            event->ignore();
            return;
        }
        if (viewport()->rect().contains(event->pos()))
            sourceIsGroup(event, target, source);
    } else {
        const zqitemdata *channel = zqtreedrag::resolve(
            event->mimeData(), QString::fromLatin1(zqtreedrag::kTableItemFormat), tree);
        if (!isChannel(channel)) {
            event->ignore();
            viewport()->update();
            return;
        }
        const QModelIndex own = tree->indexOfNode(const_cast<zqitemdata *>(channel));
        if (target == own || target == own.parent()) {
            event->ignore();
            return;
        }
        event->accept();
        tree->m_dropIndex = target;
        tree->m_dropAbove = false;
        m_dropAllowed = true;
    }
    viewport()->update();
}

void zqDevtreeview::internalDrop(QDropEvent *event)
{
    zqtreemodel *tree = treeModel();
    const QModelIndex target = toTree(indexAt(event->pos()));
    const QModelIndex source = toTree(currentIndex());
    const bool invalid = dragSource(event) != this || !target.isValid() || !source.isValid();
    if (invalid || (tree->m_dropIndex.isValid() && target == source.parent())) {
        tree->m_dropIndex = QPersistentModelIndex();
        viewport()->update();
        event->ignore();
        return;
    }
    if (!viewport()->rect().contains(event->pos())) {
        event->ignore();
        return;
    }
    if (!tree->m_dropIndex.isValid())
        return;
    qInfo() << "source name:" << tree->getItem(source)->getName() << "target name:" << tree->getItem(target)->getName();
    if (!m_dropAllowed) {
        event->ignore();
        return;
    }
    emit dragInModReq(source, target);
    clickTreeitem();
    event->accept();
}

void zqDevtreeview::externalDrop(QDropEvent *event)
{
    zqtreemodel *tree = treeModel();
    qInfo() << "table item move in";
    zqitemdata *channel = zqtreedrag::resolve(event->mimeData(), QString::fromLatin1(zqtreedrag::kTableItemFormat), tree);
    if (!isChannel(channel)) {
        event->ignore();
        return;
    }
    event->accept();
    const QModelIndex target = tree->m_dropIndex;
    const QModelIndex source = tree->indexOfNode(channel);
    if (!m_dropAllowed || !target.isValid() || !source.isValid()) {
        qInfo() << "TreeView::dropEvent" << "target index is unvalid";
        return;
    }
    if (!tree->getItem(target) || !tree->getItem(source)) {
        qInfo() << "TreeView::dropEvent" << "pParentGroup is null";
        return;
    }
    emit dragInModReq(source, target);
    clickTreeitem();
}

void zqDevtreeview::dropEvent(QDropEvent *event)
{
    zqtreemodel *tree = treeModel();
    if (!tree)
        return;
    if (m_pressed) {
        internalDrop(event);
        m_pressed = false;
    } else {
        externalDrop(event);
    }
    tree->m_dropIndex = QPersistentModelIndex();
    viewport()->update();
}

void zqDevtreeview::addCheckedChannels(QObject *receiver, bool byDevice)
{
    zqtreemodel *tree = treeModel();
    zqitemdata *target = tree ? tree->getItem(toTree(currentIndex())) : nullptr;
    if (!isGroup(target))
        return showMessage(kNoImportTargetText);
    QMap<QString, zqgroupdata *> holders;
    QList<zqchanneldata *> existing;
    for (zqitemdata *child : qAsConst(target->m_children)) {
        if (isChannel(child)) {
            if (byDevice)
                return showMessage(kHoldsChannelsText);
            existing << static_cast<zqchanneldata *>(child);
        } else {
            if (!byDevice)
                return showMessage(kHoldsGroupsText);
            holders.insert(child->getName(), static_cast<zqgroupdata *>(child));
        }
    }
    m_newChannels.clear();
    const QList<zqchanneldata *> sources = tree->getAllChannels(zqtreemodel::OwnOnly);
    qInfo() << "chNums = " << sources.size();
    for (zqchanneldata *source : sources) {
        zqgroupdata *deviceGroup = source->getGroup();
        if (source->roleState(kImportCheckRole) == Qt::Checked) {
            if (deviceGroup && deviceGroup->isSwitchGroup())
                continue;
            zqitemdata *holder = target;
            QList<zqchanneldata *> present = existing;
            if (byDevice) {
                const QString name = deviceGroup ? deviceGroup->getName() : source->getDevName();
                zqgroupdata *named = holders.value(name);
                present.clear();
                if (named) {
                    for (zqitemdata *child : qAsConst(named->m_children))
                        if (isChannel(child))
                            present << static_cast<zqchanneldata *>(child);
                    for (zqchanneldata *made : qAsConst(m_newChannels))
                        if (made->m_groupId == named->m_id)
                            present << made;
                } else {
                    named = new zqgroupdata;
                    named->setName(name);
                    named->m_parentId = target->m_id;
                    named->m_groupType = zqgroupdata::CustomGroup;
                    named->m_offline = false;
                    if (tree->addGroup(named, true)) {
                        holders.insert(name, named);
                    } else {
                        delete named;
                        named = nullptr;
                    }
                }
                holder = named;
            } else {
                present << m_newChannels;
            }
            const bool copied = !holder || zqtreeview::holdsDeviceChannel(present, source);
            if (!copied) {
                // Held by the view until the page that gets the database answer puts them into the tree.
                auto *copy = new zqchanneldata(this);
                copy->setRoleState(kImportCheckRole, Qt::Unchecked);
                copy->m_deviceId = source->m_deviceId;
                copy->m_channelNo = source->m_channelNo;
                copy->m_text3 = source->m_text3;
                copy->m_online = source->m_online;
                copy->m_streamType = source->m_streamType;
                copy->m_groupId = holder->m_id;
                copy->m_text2 = holder->getName();
                copy->setName(QStringLiteral("CH%1_%2").arg(source->m_channelNo + 1).arg(source->getDevName()));
                DeviceIteminfo *device = source->getDevItem();
                if (device && device->paramWrap()) {
                    const int state = device->getChnStateValue(int(source->m_channelNo));
                    const int value = device->paramWrap()->getChRecordState(int(source->m_channelNo));
                    if (state == 2 || state == 6) {
                        copy->updatePreviewStates(state == 2 ? zqchanneldata::WentOnline : zqchanneldata::StreamPaused);
                        copy->setOnlineState(0, value);
                    } else {
                        copy->updatePreviewStates(zqchanneldata::StreamLost);
                        copy->setOnlineState(2, value);
                    }
                }
                m_newChannels << copy;
            }
        }
        zqtreeview::uncheckChannel(tree, source, kImportCheckRole);
    }
    if (m_newChannels.isEmpty())
        return;
    zqgroupchtable().addChannels(m_newChannels, receiver);
    viewport()->update();
    emit StartWaitForDialg();
}
