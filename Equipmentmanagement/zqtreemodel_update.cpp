#include "zqtreemodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqequipmentmodel.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"

namespace {
// Channel states that count as online in the tree, and the one that means the stream sleeps.
bool onlineChannelState(int state) { return state == 2 || state == 3 || state == 7; }
constexpr int kSleepingState = 6;
constexpr int kRecordStateUnknown = -1;
constexpr int kMultiTargetRole = 406;

} // namespace

void zqtreemodel::refreshNode(zqitemdata *node)
{
    if (!node)
        return;
    const QModelIndex index = indexOfNode(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

void zqtreemodel::emitNodeChanged(zqitemdata *node)
{
    const QModelIndex index = indexOfNode(node);
    emit dataChanged(index, index);
}

void zqtreemodel::updatatoGroup(zqgroupdata *group)
{
    if (group)
        placeGroup(group);
}

void zqtreemodel::moveGroupTo(zqgroupdata *group, zqgroupdata *parent)
{
    if (!group || !parent || group == parent || group->m_parentId == parent->m_id)
        return;
    removeNode(group, false);
    group->m_parentId = parent->m_id;
    insertNode(parent, group);
    saveGroup(group);
}

bool zqtreemodel::saveGroup(zqgroupdata *group) { return group && zqgrouptable().updateGroup(*group); }

bool zqtreemodel::saveChannel(zqchanneldata *channel) { return channel && storeChannel(*channel); }

void zqtreemodel::updateChannelsOnline(DeviceIteminfo *device, int channelNo, bool useChannelStates, bool quiet)
{
    if (!device)
        return;
    QList<zqchanneldata *> channels;
    getChannelsByDevId(quint64(device->m_id), channels, channelNo, AnyChannel);
    for (zqchanneldata *channel : qAsConst(channels)) {
        int offlineCode = device->m_connIcon;
        int previewEvent = device->m_connIcon;
        if (useChannelStates) {
            const int state = device->getChnStateValue(int(channel->m_channelNo));
            offlineCode = onlineChannelState(state) || state == kSleepingState ? 0 : 2;
            previewEvent = onlineChannelState(state) ? zqchanneldata::WentOnline
                : state == kSleepingState             ? zqchanneldata::StreamPaused
                                                      : zqchanneldata::StreamLost;
        }
        channel->setOnlineState(offlineCode, kRecordStateUnknown);
        if (quiet)
            continue;
        channel->updatePreviewStates(previewEvent);
        refreshNode(channel);
    }
}

void zqtreemodel::updateEditorChannelsOnline(DeviceIteminfo *device, int channelNo, bool useChannelStates)
{
    if (!device)
        return;
    for (zqchanneldata *channel : qAsConst(m_devChannelList)) {
        if (channel->m_deviceId != quint64(device->m_id)
            || (channelNo >= 0 && channel->m_channelNo != quint64(channelNo)))
            continue;
        int offlineCode = device->m_connIcon;
        if (useChannelStates) {
            const int state = device->getChnStateValue(int(channel->m_channelNo));
            offlineCode = state == 2 || state == 3 ? 0 : 2;
        }
        channel->setOnlineState(offlineCode, kRecordStateUnknown);
        emitNodeChanged(channel);
    }
}

void zqtreemodel::updateDeviceGroup(DeviceIteminfo *device)
{
    zqgroupdata *group = device ? m_groups.value(device->m_groupId) : nullptr;
    if (!group)
        return;
    const bool online = device->isOnline();
    group->m_offline = !online;
    group->m_faceConfig = device->m_supportFaceOP;
    emitNodeChanged(group);
    if (online)
        return;
    dropOfflineSelections(device, group);
    emit createFaceDevBtnReq();
    emit createHVObjDevBtnReq();
    emit updataHeatMap(nullptr, false);
    emit updataCross(nullptr, false);
    emit UpdataMultiType();
    emit UpdataImagePlayView();
}

void zqtreemodel::dropOfflineSelections(DeviceIteminfo *device, zqgroupdata *group)
{
    static const int kGroupRoles[] = {361, 370, 372, 376, 412, 383};
    static const int kChannelRoles[] = {361, 372, 376, 412, 383, 370, kMultiTargetRole, 385, 369};
    for (zqitemdata *node : {static_cast<zqitemdata *>(group), m_topNode->childAt(0)})
        if (node)
            for (int role : kGroupRoles)
                node->setRoleState(role, 0);
    const quint64 deviceId = quint64(device->m_id);
    QList<zqitemdata *> multiTargetParents;
    for (zqchanneldata *channel : qAsConst(m_channels)) {
        if (channel->m_deviceId != deviceId)
            continue;
        channel->setRoleState(375, 0);
        channel->setRoleState(377, 0);
        for (int role : kChannelRoles) {
            channel->setRoleState(role, 0);
            m_selections[role].removeAll(channel);
        }
        if (channel->m_parentNode && !multiTargetParents.contains(channel->m_parentNode))
            multiTargetParents << channel->m_parentNode;
    }
    for (zqitemdata *parent : qAsConst(multiTargetParents)) {
        int checked = 0;
        for (const zqitemdata *child : qAsConst(parent->m_children))
            checked += child->roleState(kMultiTargetRole) == 2 ? 1 : 0;
        parent->setRoleState(kMultiTargetRole, checked == 0 ? 0 : checked == parent->childCount() ? 2 : 1);
        emitNodeChanged(parent);
    }
}

void zqtreemodel::applyLocalRecordSchedule(const QList<zqrecordschedulerow> &rows)
{
    for (const zqrecordschedulerow &row : rows) {
        zqchanneldata *channel = m_channels.value(row.channelId);
        if (!channel)
            continue;
        const bool allowed = hasChannelRight(LocalRecordRight, channel);
        channel->m_recordStrategyId = row.strategyId;
        channel->m_scheduleCheck = row.checked && allowed ? 2 : 0;
        channel->m_scheduleStarted = row.started && allowed;
    }
}

void zqtreemodel::markChannelsOnMap(const QList<quint64> &ids)
{
    for (quint64 id : ids)
        if (zqchanneldata *channel = m_channels.value(id))
            channel->m_onEmap = true;
}
