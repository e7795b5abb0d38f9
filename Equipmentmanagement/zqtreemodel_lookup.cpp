#include "zqtreemodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqdevparamwrap.h"
#include "zqclientconfig.h"
#include "zqequipmentmodel.h"
#include "zqgroupdata.h"

#include <QTimer>

#include <functional>

namespace {
constexpr int kExpandCustomer = 5;
constexpr int kCloudGroupCheckRole = 399;
} // namespace

QModelIndex zqtreemodel::indexOfNode(zqitemdata *node) const
{
    if (!node)
        return QModelIndex();
    const zqitemdata *parent = node->m_parentNode;
    const int row = parent ? parent->indexOfChild(node) : -1;
    if (row < 0)
        return node->getIndex();
    // A stored index keeps its row from when it was made; a sibling inserted since moves the node.
    const QModelIndex stored = node->getIndex();
    if (stored.isValid() && stored.row() == row && stored.internalPointer() == node)
        return stored;
    const QModelIndex made = createIndex(row, 0, node);
    node->setIndex(made);
    return made;
}

QModelIndex zqtreemodel::getItemIndex(zqitemdata *node) const { return node ? node->getIndex() : QModelIndex(); }

zqitemdata *zqtreemodel::getItem(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<zqitemdata *>(index.internalPointer()) : nullptr;
}

int zqtreemodel::getItemType(const QModelIndex &index) const
{
    const zqitemdata *node = getItem(index);
    return node ? node->getType() : zqitemdata::TopRoot;
}

void zqtreemodel::collectGroupIds(quint64 id)
{
    for (const zqgroupdata *group : qAsConst(m_groups))
        if (group->m_parentId == id && group->m_id != id)
            collectGroupIds(group->m_id);
    m_groupIds.insert(id, id);
}

QList<zqgroupdata *> zqtreemodel::getCheckedCloudGroups() const
{
    QList<zqgroupdata *> groups;
    for (zqgroupdata *group : m_groups)
        if (group->m_groupType == zqgroupdata::CloudDeviceGroup && group->checkState(kCloudGroupCheckRole) == 2)
            groups << group;
    return groups;
}

bool zqtreemodel::isExcludedDevice(const zqchanneldata *channel) const
{
    return channel->isSwitchDevice() || channel->isPendingTypeDevice();
}

bool zqtreemodel::keepByFilter(const zqchanneldata *channel, int filter) const
{
    switch (filter) {
    case AnyChannel:
    case AnyChannelAnyDevice:
        return true;
    case CustomOnly:
        return channel->isInCustomGroup();
    case OwnOnly:
        return !channel->isInCustomGroup();
    default:
        return false;
    }
}

zqchanneldata *zqtreemodel::findChannelById(quint64 id, int filter) const
{
    zqchanneldata *channel = m_channels.value(id);
    if (!channel || filter == AnyChannelAnyDevice)
        return channel;
    if (filter < AnyChannel || filter > OwnOnly || isExcludedDevice(channel))
        return nullptr;
    return keepByFilter(channel, filter) ? channel : nullptr;
}

zqchanneldata *zqtreemodel::findChannelByDev(quint64 deviceId, quint64 channelNo, bool inCustom) const
{
    const QMultiMap<quint64, zqchanneldata *> inner = m_devChannels.value(deviceId);
    for (auto it = inner.constFind(channelNo); it != inner.constEnd() && it.key() == channelNo; ++it)
        if (it.value()->isInCustomGroup() == inCustom)
            return it.value();
    return nullptr;
}

void zqtreemodel::getChannelsByDevId(quint64 deviceId, QList<zqchanneldata *> &out, int channelNo, int filter) const
{
    const auto devChannels = m_devChannels.constFind(deviceId);
    if (devChannels == m_devChannels.constEnd())
        return;
    const QMultiMap<quint64, zqchanneldata *> &inner = devChannels.value();
    // QMultiMap keeps the latest of one key first; the tree's order is the order of insertion.
    QList<zqchanneldata *> candidates;
    for (auto it = inner.constBegin(); it != inner.constEnd();) {
        const quint64 key = it.key();
        QList<zqchanneldata *> same;
        for (; it != inner.constEnd() && it.key() == key; ++it)
            same.prepend(it.value());
        if (channelNo < 0 || key == quint64(channelNo))
            candidates << same;
    }
    for (zqchanneldata *channel : qAsConst(candidates)) {
        if (filter != AnyChannelAnyDevice && isExcludedDevice(channel))
            continue;
        if (keepByFilter(channel, filter))
            out << channel;
    }
}

QList<zqchanneldata *> zqtreemodel::getDevChannels(quint64 deviceId) const
{
    QList<zqchanneldata *> channels;
    getChannelsByDevId(deviceId, channels, -1, OwnOnly);
    return channels;
}

QList<zqchanneldata *> zqtreemodel::getAllChannels(int filter) const
{
    QList<zqchanneldata *> channels;
    if (filter < AnyChannel || filter > OwnOnly)
        return channels;
    for (zqchanneldata *channel : m_channels)
        if (!isExcludedDevice(channel) && keepByFilter(channel, filter))
            channels << channel;
    return channels;
}

QList<zqchanneldata *> zqtreemodel::getChannelsUnder(zqitemdata *node, int filter) const
{
    QList<zqchanneldata *> channels;
    if (!node)
        return channels;
    QList<zqitemdata *> pending{node};
    while (!pending.isEmpty()) {
        zqitemdata *current = pending.takeFirst();
        if (current->getType() != zqitemdata::ChannelNode) {
            pending = current->m_children + pending;
            continue;
        }
        auto *channel = static_cast<zqchanneldata *>(current);
        if (isExcludedDevice(channel))
            continue;
        const zqgroupdata *group = m_groups.value(channel->m_groupId);
        const DeviceIteminfo *device = deviceById(channel->m_deviceId);
        if (!group || !device)
            continue;
        channel->m_text2 = group->m_name;
        channel->m_text3 = device->m_name;
        if (filter >= AnyChannel && filter <= OwnOnly && keepByFilter(channel, filter))
            channels << channel;
    }
    return channels;
}

QList<zqchanneldata *> zqtreemodel::getChannelsByGroup(quint64 groupId) const
{
    QList<zqchanneldata *> channels;
    for (zqchanneldata *channel : m_channels)
        if (channel->m_groupId == groupId)
            channels << channel;
    return channels;
}

bool zqtreemodel::isStrategyRecording(int strategyId) const
{
    for (const zqchanneldata *channel : m_channels)
        if (channel->m_recordStrategyId == strategyId && channel->m_scheduleStarted)
            return true;
    return false;
}

void zqtreemodel::refreshLater()
{
    if (!m_refreshArmed)
        return;
    m_refreshArmed = false;
    QTimer::singleShot(kRefreshDelayMs, this, [this] {
        m_refreshArmed = true;
        const int rows = rowCount();
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        emit sendrefreshmodelsig();
        if (zqClientConfig::instance()->isCustomer(kExpandCustomer))
            emit SendExpandPreviewSig();
    });
}

bool zqtreemodel::hasChannelsInUse(zqitemdata *node)
{
    QList<zqchanneldata *> &inUse = m_selections[kInUseList];
    inUse.clear();
    if (!node)
        return false;
    // Children before the node, as the pages list them.
    const std::function<void(zqitemdata *)> visit = [&](zqitemdata *item) {
        for (zqitemdata *child : item->m_children)
            visit(child);
        if (item->getType() != zqitemdata::ChannelNode)
            return;
        auto *channel = static_cast<zqchanneldata *>(item);
        DeviceIteminfo *device = channel->getDevItem();
        bool open = false;
        if (device)
            device->closeSessions(int(channel->m_channelNo), open);
        if (open)
            inUse << channel;
    };
    visit(node);
    return !inUse.isEmpty();
}

bool zqtreemodel::isPlateSceneUnavailable(const zqitemdata *node) const
{
    if (!node)
        return false;
    if (node->getType() == zqitemdata::ChannelNode) {
        const auto *channel = static_cast<const zqchanneldata *>(node);
        if (m_selections.value(kBindingExclusionList).contains(const_cast<zqchanneldata *>(channel)))
            return true;
        const DeviceIteminfo *device = channel->getDevItem();
        if (!device || isExcludedDevice(channel))
            return true;
        return !device->paramWrap() || !device->paramWrap()->isChnSupportPlateScene(int(channel->m_channelNo));
    }
    if (node->getType() != zqitemdata::GroupNode)
        return false;
    for (const zqitemdata *child : node->m_children)
        if (!isPlateSceneUnavailable(child))
            return false;
    return true;
}
