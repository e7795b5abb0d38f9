#include "zqtreemodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqequipmentmodel.h"
#include "zqgroupdata.h"

namespace {
constexpr int kLocalPlaybackRole = 366;
constexpr int kHeatMapRole = 375;
constexpr int kCrossRole = 377;
constexpr int kLicencePlateRole = 383;
constexpr int kStatisticsRoles[] = {372, 374, 398, kLicencePlateRole, 376, 412};
constexpr Qt::ItemFlags kNodeFlags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
    | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

bool isStatisticsRole(int role) { return std::find(std::begin(kStatisticsRoles), std::end(kStatisticsRoles), role) != std::end(kStatisticsRoles); }
} // namespace

Qt::ItemFlags zqtreemodel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || m_itemsDisabled)
        return Qt::NoItemFlags;
    return kNodeFlags;
}

bool zqtreemodel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    zqitemdata *node = index.isValid() && index.column() == 0 ? getItem(index) : nullptr;
    if (!node)
        return false;
    const int state = value.toInt();
    if (role == kLocalPlaybackRole)
        return setLocalPlaybackState(node, state);
    if (isStatisticsRole(role))
        return setStatisticsState(node, role, state);
    if (role == kHeatMapRole || role == kCrossRole) {
        node->setRoleState(role, state);
        if (node->getType() == zqitemdata::ChannelNode) {
            auto *channel = static_cast<zqchanneldata *>(node);
            if (role == kHeatMapRole)
                emit updataHeatMap(channel, state != 0);
            else
                emit updataCross(channel, state != 0);
        }
        refreshNode(node);
        return true;
    }
    return false;
}

bool zqtreemodel::setLocalPlaybackState(zqitemdata *node, int state)
{
    QList<zqchanneldata *> &list = m_selections[kLocalPlaybackRole];
    const bool checking = state == Qt::Checked;
    if (checking && list.size() >= getMaxPlaybackChannels())
        return false;
    auto *channel = node->getType() == zqitemdata::ChannelNode ? static_cast<zqchanneldata *>(node) : nullptr;
    // The state is stored before the page hears of it, so a page that reads the role back sees the new value.
    node->setRoleState(kLocalPlaybackRole, state);
    if (checking) {
        if (channel && !list.contains(channel))
            list.append(channel);
    } else if (channel) {
        list.removeOne(channel);
    }
    refreshNode(node);
    if (channel)
        emit localPbMonthSearchReq(channel, checking);
    return true;
}

void zqtreemodel::recomputeUpward(zqitemdata *node, int role)
{
    // Every ancestor up to the top node follows, for every role alike.
    for (zqitemdata *current = node; current; current = current->m_parentNode) {
        int checked = 0;
        int partly = 0;
        for (const zqitemdata *child : qAsConst(current->m_children)) {
            const int childState = child->roleState(role);
            checked += childState == Qt::Checked ? 1 : 0;
            partly += childState == Qt::PartiallyChecked ? 1 : 0;
        }
        const int newState = checked == 0 && partly == 0 ? Qt::Unchecked
            : checked < current->childCount()           ? Qt::PartiallyChecked
                                                        : Qt::Checked;
        current->setRoleState(role, newState);
        if (current != m_topNode)
            refreshNode(current);
    }
}

void zqtreemodel::dropOtherGroups(int role, quint64 groupId, QList<zqitemdata *> &parents)
{
    QList<zqchanneldata *> &list = m_selections[role];
    const QList<zqchanneldata *> listed = list;
    for (zqchanneldata *channel : listed) {
        if (channel->m_groupId == groupId)
            continue;
        channel->setRoleState(role, Qt::Unchecked);
        refreshNode(channel);
        list.removeAll(channel);
        if (channel->m_parentNode && !parents.contains(channel->m_parentNode))
            parents << channel->m_parentNode;
    }
}

bool zqtreemodel::setStatisticsState(zqitemdata *node, int role, int state)
{
    QList<zqchanneldata *> &list = m_selections[role];
    DeviceIteminfo *device = nullptr;
    QList<zqitemdata *> parents;
    if (node->getType() == zqitemdata::GroupNode) {
        auto *group = static_cast<zqgroupdata *>(node);
        if (group->m_offline)
            return true;
        device = group->getDevice();
        group->setRoleState(role, state);
        dropOtherGroups(role, group->m_id, parents);
        for (zqitemdata *child : qAsConst(group->m_children)) {
            child->setRoleState(role, state);
            if (child->getType() == zqitemdata::ChannelNode) {
                auto *channel = static_cast<zqchanneldata *>(child);
                if (state == Qt::Checked && !list.contains(channel))
                    list.append(channel);
                else if (state == Qt::Unchecked)
                    list.removeAll(channel);
            }
            refreshNode(child);
        }
    } else if (node->getType() == zqitemdata::ChannelNode) {
        auto *channel = static_cast<zqchanneldata *>(node);
        const auto *parentGroup = qobject_cast<const zqgroupdata *>(channel->m_parentNode);
        if (parentGroup && parentGroup->m_offline)
            return true;
        device = channel->getDevItem();
        channel->setRoleState(role, state);
        refreshNode(channel);
        dropOtherGroups(role, channel->m_groupId, parents);
        if (channel->m_parentNode && !parents.contains(channel->m_parentNode))
            parents << channel->m_parentNode;
        if (state == Qt::Checked && !list.contains(channel))
            list.append(channel);
        else if (state == Qt::Unchecked)
            list.removeAll(channel);
    } else if (node->getType() == zqitemdata::RootNode) {
        return true;
    }
    for (zqitemdata *parent : qAsConst(parents))
        recomputeUpward(parent, role);
    if (role == kLicencePlateRole)
        emit UpdateLicensePlate(list.isEmpty() ? nullptr : device);
    return true;
}

QList<zqchanneldata *> zqtreemodel::getSelection(int role) const { return m_selections.value(role); }
