#include "zqtreemodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientmsgpopup.h"
#include "zqdatabase.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqlanguagetable.h"

namespace {
constexpr int kTextRemoveFailed = 714;
constexpr int kTextSaveFailed = 1061;
constexpr quint8 kPopupSeconds = 6;
constexpr int kLogGroup = 1;
constexpr int kLogDevice = 2;
constexpr int kLogChannel = 3;
constexpr int kLogAdd = 0;
constexpr int kLogDelete = 1;
constexpr int kLogModify = 2;
constexpr int kHotSpotChannel = 0;
constexpr int kHotSpotDevices = 1;

// Main-view preview states in which the device shows the channel and can take its new name.
bool namesOnDevice(int previewState) { return previewState == 1 || previewState == 2 || previewState == 4 || previewState == 6; }

void popup(int textId) { zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), false, 0, 0, kPopupSeconds); }
} // namespace

bool zqtreemodel::addGroup(zqgroupdata *group, bool writeDb)
{
    if (!group)
        return false;
    if (writeDb && !zqgrouptable().addGroup(*group))
        return false;
    placeGroup(group);
    if (group->m_groupType == zqgroupdata::CloudFolder)
        m_cloudFolders.insert(group->m_cloudGroupId, group);
    emit operationLogReq(kLogDevice, kLogAdd, group);
    return true;
}

void zqtreemodel::placeGroup(zqgroupdata *group)
{
    m_groups.insert(group->m_id, group);
    zqgroupdata *parent = m_groups.value(group->m_parentId);
    if (parent && parent != group && !group->m_parentNode)
        insertNode(parent, group);
}

bool zqtreemodel::addChannel(zqchanneldata *channel, bool writeDb)
{
    // The group first: a channel without a place in the tree leaves no row behind.
    zqgroupdata *group = channel ? m_groups.value(channel->m_groupId) : nullptr;
    if (!group)
        return false;
    if (writeDb) {
        // A provisional id must not make a refused insert look stored.
        const quint64 provisional = channel->m_id;
        channel->m_id = 0;
        if (!zqgroupchtable().addChannel(*channel)) {
            channel->m_id = provisional;
            return false;
        }
        if (channel->m_id == 0)
            channel->m_id = provisional;
    }
    insertNode(group, channel);
    registerChannel(channel, true);
    emit operationLogReq(kLogChannel, kLogAdd, channel);
    return true;
}

bool zqtreemodel::addChannels(const QList<zqchanneldata *> &channels)
{
    bool lastInserted = false;
    for (zqchanneldata *channel : channels)
        lastInserted = addChannel(channel, false);
    return lastInserted;
}

void zqtreemodel::registerChannel(zqchanneldata *channel, bool add)
{
    if (!channel)
        return;
    if (add)
        m_channels.insert(channel->m_id, channel);
    else
        m_channels.remove(channel->m_id);
    registerChannelDevice(channel, add);
}

void zqtreemodel::removeNode(zqitemdata *node, bool deleteIt)
{
    zqitemdata *parent = node ? node->m_parentNode : nullptr;
    const int row = parent ? parent->indexOfChild(node) : -1;
    if (row < 0)
        return;
    beginRemoveRows(indexOfNode(parent), row, row);
    if (deleteIt) {
        parent->deleteAt(row);
    } else if (parent->removeChild(node)) {
        node->m_parentNode = nullptr;
        node->setParent(nullptr);
        node->setIndex(QModelIndex());
    } else {
        popup(kTextRemoveFailed);
    }
    endRemoveRows();
}

void zqtreemodel::dropChannel(zqchanneldata *channel, QList<quint64> &removedIds)
{
    removedIds << channel->m_id;
    emit operationLogReq(kLogChannel, kLogDelete, channel);
    emit channelRemovedReq(channel->m_id, channel->m_deviceId, channel->m_channelNo);
    removeChannelFromSelections(channel);
    registerChannel(channel, false);
    if (channel->m_parentNode)
        removeNode(channel, true);
    else
        delete channel;
}

void zqtreemodel::deleteChannel(quint64 channelId)
{
    emit deleteItemForhotSpotDeleted(kHotSpotChannel, channelId);
    zqgroupchtable().deleteChannel(channelId);
    zqchanneldata *channel = m_channels.value(channelId);
    if (!channel) {
        emit operationLogReq(kLogChannel, kLogDelete, nullptr);
        return;
    }
    if (DeviceIteminfo *device = deviceById(channel->m_deviceId)) {
        bool closeNow = true;
        device->closeSessions(int(channel->m_channelNo), closeNow);
    }
    QList<quint64> removed;
    dropChannel(channel, removed);
}

void zqtreemodel::deleteDeviceChannels(quint64 deviceId, QList<quint64> &removedIds)
{
    const QList<zqchanneldata *> channels = m_channels.values();
    for (zqchanneldata *channel : channels) {
        if (channel->m_deviceId != deviceId || isExcludedDevice(channel))
            continue;
        dropChannel(channel, removedIds);
        emit delDevByIDSig(deviceId);
    }
}

void zqtreemodel::deleteGroupsChannels(QList<quint64> &removedIds, const QList<quint64> &groupIds)
{
    const QList<zqchanneldata *> channels = m_channels.values();
    for (zqchanneldata *channel : channels)
        if (groupIds.contains(channel->m_groupId))
            dropChannel(channel, removedIds);
    emit deleteItemForhotSpotDeleted(kHotSpotDevices, 1);
}

void zqtreemodel::deleteGroup(quint64 groupId, bool writeDb)
{
    if (writeDb)
        zqgrouptable().deleteGroup(groupId);
    zqgroupdata *group = m_groups.value(groupId);
    if (!group)
        return;
    emit operationLogReq(kLogDevice, kLogDelete, group);
    removeNode(group, false);
    delete group;
    m_groups.remove(groupId);
}

void zqtreemodel::removeDeviceNodes(quint64 deviceId)
{
    const QList<zqchanneldata *> listed = m_devChannelList;
    for (zqchanneldata *channel : listed) {
        if (channel->m_deviceId != deviceId)
            continue;
        m_devChannelList.removeAll(channel);
        removeNode(channel, true);
    }
}

void zqtreemodel::renameChannel(zqitemdata *node, const QString &name)
{
    if (name.isEmpty() || !node || node->getType() != zqitemdata::ChannelNode || name == node->m_name)
        return;
    auto *channel = static_cast<zqchanneldata *>(node);
    const QString oldName = channel->m_name;
    channel->setName(name);
    // Stored before the device hears of it, so a refused save leaves device and client agreeing.
    if (g_useLocalDb) {
        if (!saveChannel(channel)) {
            channel->setName(oldName);
            popup(kTextSaveFailed);
            refreshNode(channel);
            return;
        }
        emit operationLogReq(kLogChannel, kLogModify, channel);
    }
    DeviceIteminfo *device = deviceById(channel->m_deviceId);
    if (device && namesOnDevice(channel->getPreviewState(zqchanneldata::PREVIEW_MAINVIEW))) {
        device->m_nameChangedChannels = {channel};
        emit device->queryChnOSD(0);
    }
    refreshNode(channel);
}

bool zqtreemodel::isInside(const zqitemdata *node, const zqitemdata *ancestor)
{
    for (const zqitemdata *current = node; current; current = current->m_parentNode)
        if (current == ancestor)
            return true;
    return false;
}

void zqtreemodel::moveNodeTo(zqitemdata *node, zqitemdata *newParent, int row)
{
    zqitemdata *oldParent = node->m_parentNode;
    const int oldRow = oldParent->indexOfChild(node);
    if (!beginMoveRows(indexOfNode(oldParent), oldRow, oldRow, indexOfNode(newParent), row))
        return;
    oldParent->takeAt(oldRow);
    newParent->insertChild(node, oldParent == newParent && oldRow < row ? row - 1 : row);
    endMoveRows();
}

void zqtreemodel::dragInModRes(const QModelIndex &source, const QModelIndex &target)
{
    // Only indexes of this model name live nodes.
    if (source.model() != this || target.model() != this)
        return;
    zqitemdata *moved = getItem(source);
    zqitemdata *onto = getItem(target);
    if (!moved || !onto || moved == onto || !moved->m_parentNode)
        return;
    const bool movedChannel = moved->getType() == zqitemdata::ChannelNode;
    const bool ontoChannel = onto->getType() == zqitemdata::ChannelNode;
    auto *ontoGroup = qobject_cast<zqgroupdata *>(onto);
    zqitemdata *newParent = ontoChannel ? onto->m_parentNode : onto;
    if (!newParent || (!ontoChannel && !ontoGroup) || (movedChannel && !ontoChannel && onto->getType() != zqitemdata::GroupNode))
        return;
    // A group never goes under itself.
    if (!movedChannel && isInside(newParent, moved))
        return;
    const quint64 newGroupId = ontoChannel ? static_cast<zqchanneldata *>(onto)->m_groupId : ontoGroup->m_id;
    const int row = ontoChannel ? newParent->indexOfChild(onto) + 1 : 0;
    if (movedChannel) {
        auto *channel = static_cast<zqchanneldata *>(moved);
        const quint64 oldGroupId = channel->m_groupId;
        channel->m_groupId = newGroupId;
        if (!saveChannel(channel)) {
            channel->m_groupId = oldGroupId;
            return;
        }
    } else {
        auto *group = static_cast<zqgroupdata *>(moved);
        const quint64 oldParentId = group->m_parentId;
        group->m_parentId = newGroupId;
        if (!saveGroup(group)) {
            group->m_parentId = oldParentId;
            return;
        }
    }
    if (moved->m_parentNode == newParent && newParent->indexOfChild(moved) == row)
        return;
    moveNodeTo(moved, newParent, row);
}

void zqtreemodel::dragItemRes(const QModelIndex &, const QModelIndex &) {}
