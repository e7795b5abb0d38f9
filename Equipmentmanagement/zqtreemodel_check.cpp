#include "zqtreemodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqequipmentmodel.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"

#include <QSet>

namespace {
constexpr int kRemotePlaybackRole = 359;
constexpr int kRemotePlaybackQuietRole = 373;
constexpr int kLocalPlaybackRole = 366;
constexpr int kPicturePlaybackRole = 369;
constexpr int kTagPlaybackRole = 378;
constexpr int kSmartPlaybackRole = 385;
constexpr int kEventPlaybackRole = 388;
constexpr int kBackupRole = 395;
constexpr int kHeatMapRole = 375;
constexpr int kCrossRole = 377;
constexpr int kLicencePlateRole = 383;
constexpr int kFaceDevicesRole = 361;
constexpr int kObjectDevicesRole = 370;
constexpr int kMultiTargetRole = 406;
constexpr int kPeopleCountingRole = 407;
constexpr int kStatisticsRoles[] = {372, 374, 398, kLicencePlateRole, 376, 412};
constexpr int kLimitedDeviceRoles[] = {kFaceDevicesRole, kObjectDevicesRole, kMultiTargetRole};
constexpr int kMaxEventChannels = 4;
constexpr int kMaxOtherDeviceGroups = 3;
constexpr int kMaxCountingChannels = 8;
constexpr int kTextPlaybackFull = 282;
constexpr int kTextOneSmartChannel = 1273;
constexpr int kTextThreeDevices = 711;
constexpr int kTextEmptyName = 1964;
constexpr quint8 kPopupSeconds = 6;
constexpr Qt::ItemFlags kNodeFlags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
    | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

template <std::size_t N>
bool isOneOf(const int (&roles)[N], int role)
{
    return std::find(std::begin(roles), std::end(roles), role) != std::end(roles);
}

void popupText(const QString &text) { zqclientmsgpopup::getInstance()->showMessage(text, false, 0, 0, kPopupSeconds); }
void popup(int textId) { popupText(getLangText(textId)); }

zqchanneldata *asChannel(zqitemdata *node)
{
    return node && node->getType() == zqitemdata::ChannelNode ? static_cast<zqchanneldata *>(node) : nullptr;
}

// A tick's list entry follows its state: 2 in the list (once), anything else out.
void follow(QList<zqchanneldata *> &list, zqchanneldata *channel, int state)
{
    if (!channel)
        return;
    if (state == Qt::Checked) {
        if (!list.contains(channel))
            list.append(channel);
    } else {
        list.removeAll(channel);
    }
}

// The playback lists drop one occurrence on an untick.
void followFirst(QList<zqchanneldata *> &list, zqchanneldata *channel, int state)
{
    if (channel && state != Qt::Checked)
        list.removeOne(channel);
    else
        follow(list, channel, state);
}
} // namespace

int zqtreemodel::selectionKey(int role) { return role == kRemotePlaybackQuietRole ? kRemotePlaybackRole : role; }

Qt::ItemFlags zqtreemodel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || m_itemsDisabled)
        return Qt::NoItemFlags;
    return kNodeFlags;
}

bool zqtreemodel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    zqitemdata *node = getItem(index);
    if (!node)
        return false;
    if (role == Qt::EditRole)
        return renameFromEditor(index, node, value.toString());
    if (index.column() != 0)
        return false;
    const int state = value.toInt();
    switch (role) {
    case kRemotePlaybackRole:
    case kRemotePlaybackQuietRole:
        return setRemotePlaybackState(node, role, state);
    case kLocalPlaybackRole:
        return setLocalPlaybackState(node, state);
    case kPicturePlaybackRole:
    case kTagPlaybackRole:
    case kEventPlaybackRole:
    case kBackupRole:
        return setOneGroupPlaybackState(node, role, state);
    case kSmartPlaybackRole:
        return setSmartPlaybackState(node, state);
    case kHeatMapRole:
    case kCrossRole:
        return setCountingMapState(node, role, state);
    case kPeopleCountingRole:
        return setPeopleCountingState(node, state);
    default:
        break;
    }
    if (isOneOf(kStatisticsRoles, role))
        return setStatisticsState(node, role, state);
    if (isOneOf(kLimitedDeviceRoles, role))
        return setLimitedDevicesState(node, role, state);
    return false;
}

bool zqtreemodel::renameFromEditor(const QModelIndex &index, zqitemdata *node, const QString &name)
{
    auto *group = qobject_cast<zqgroupdata *>(node);
    if (node->getType() == zqitemdata::ChannelNode) {
        renameChannel(node, name);
    } else if (group && group->m_groupType == zqgroupdata::CloudFolder) {
        // The folder keeps its name until the account reports the new one.
        if (name.isEmpty())
            popup(kTextEmptyName);
        else if (name != group->getName())
            emit setCloudGroupNameReq(name, group->m_cloudGroupId, 0);
    }
    emit dataChanged(index, index);
    emit closeEdit(index);
    return true;
}

bool zqtreemodel::setRemotePlaybackState(zqitemdata *node, int role, int state)
{
    QList<zqchanneldata *> &list = m_selections[kRemotePlaybackRole];
    zqchanneldata *channel = asChannel(node);
    if (state == Qt::Checked && list.size() >= getMaxPlaybackChannels()) {
        popup(kTextPlaybackFull);
        return false;
    }
    node->setRoleState(kRemotePlaybackRole, state);
    followFirst(list, channel, state);
    refreshNode(node);
    // The playback page takes channels; a group's tick tells it nothing.
    if (role == kRemotePlaybackRole && channel)
        emit SendCkBoxChangeToPB(channel);
    return true;
}

bool zqtreemodel::setLocalPlaybackState(zqitemdata *node, int state)
{
    QList<zqchanneldata *> &list = m_selections[kLocalPlaybackRole];
    const bool checking = state == Qt::Checked;
    if (checking && list.size() >= getMaxPlaybackChannels()) {
        popup(kTextPlaybackFull);
        return false;
    }
    zqchanneldata *channel = asChannel(node);
    // The state is stored before the page hears of it, so a page that reads the role back sees the new value.
    node->setRoleState(kLocalPlaybackRole, state);
    followFirst(list, channel, state);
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
    if (node->getType() == zqitemdata::RootNode)
        return true;
    if (node->getType() == zqitemdata::GroupNode) {
        auto *group = static_cast<zqgroupdata *>(node);
        if (group->m_offline)
            return true;
        device = group->getDevice();
        group->setRoleState(role, state);
        dropOtherGroups(role, group->m_id, parents);
        for (zqitemdata *child : qAsConst(group->m_children)) {
            child->setRoleState(role, state);
            follow(list, asChannel(child), state);
            refreshNode(child);
        }
        // The group's own ancestors follow it too, or an untick would leave them ticked.
        if (group->m_parentNode && !parents.contains(group->m_parentNode))
            parents << group->m_parentNode;
    } else if (zqchanneldata *channel = asChannel(node)) {
        const auto *parentGroup = qobject_cast<const zqgroupdata *>(channel->m_parentNode);
        if (parentGroup && parentGroup->m_offline)
            return true;
        device = channel->getDevItem();
        channel->setRoleState(role, state);
        refreshNode(channel);
        dropOtherGroups(role, channel->m_groupId, parents);
        if (channel->m_parentNode && !parents.contains(channel->m_parentNode))
            parents << channel->m_parentNode;
        follow(list, channel, state);
    }
    // Every ancestor, also for the licence plates: a parent left behind would show a stale tick.
    for (zqitemdata *parent : qAsConst(parents))
        recomputeUpward(parent, role);
    DeviceIteminfo *reported = list.isEmpty() ? nullptr : device;
    switch (role) {
    case 372:
        emit UpdataAttendance(reported);
        break;
    case 374:
        emit UpdataRepeatVisitors(reported);
        break;
    case 398:
        emit UpdataSelDevPic(reported);
        break;
    case kLicencePlateRole:
        emit UpdateLicensePlate(reported);
        break;
    case 376:
        emit UpdataFaceStatistics(reported);
        break;
    default:
        emit UpdataHumanVehicleStatistics(reported);
        break;
    }
    return true;
}

bool zqtreemodel::setOneGroupPlaybackState(zqitemdata *node, int role, int state)
{
    zqchanneldata *channel = asChannel(node);
    if (!channel || !channel->getDevItem())
        return false;
    QList<zqchanneldata *> &list = m_selections[role];
    channel->setRoleState(role, state);
    follow(list, channel, state);
    refreshNode(channel);
    QList<zqitemdata *> parents;
    dropOtherGroups(role, channel->m_groupId, parents);
    const bool limited = role == kEventPlaybackRole || role == kBackupRole;
    if (limited && list.size() > kMaxEventChannels) {
        zqchanneldata *oldest = list.takeFirst();
        oldest->setRoleState(role, Qt::Unchecked);
        refreshNode(oldest);
    }
    switch (role) {
    case kPicturePlaybackRole:
        emit UpdataImagePlayView();
        break;
    case kTagPlaybackRole:
        emit UpdataTagPlayView();
        break;
    case kEventPlaybackRole:
        emit UpdataEventPlayView();
        break;
    default:
        emit UpdataBackupView();
        break;
    }
    return true;
}

bool zqtreemodel::setSmartPlaybackState(zqitemdata *node, int state)
{
    zqchanneldata *channel = asChannel(node);
    if (!channel || !channel->getDevItem())
        return false;
    QList<zqchanneldata *> &list = m_selections[kSmartPlaybackRole];
    if (state == Qt::Checked && !list.isEmpty()) {
        popup(kTextOneSmartChannel);
        return false;
    }
    channel->setRoleState(kSmartPlaybackRole, state);
    followFirst(list, channel, state);
    refreshNode(channel);
    emit UpdataSmartPlayback(channel);
    return true;
}

bool zqtreemodel::setCountingMapState(zqitemdata *node, int role, int state)
{
    node->setRoleState(role, state);
    if (zqchanneldata *channel = asChannel(node)) {
        if (role == kHeatMapRole)
            emit updataHeatMap(channel, state != 0);
        else
            emit updataCross(channel, state != 0);
    }
    refreshNode(node);
    return true;
}

bool zqtreemodel::setPeopleCountingState(zqitemdata *node, int state)
{
    zqchanneldata *channel = asChannel(node);
    if (!channel)
        return false;
    QList<zqchanneldata *> &list = m_selections[kPeopleCountingRole];
    if (state == Qt::Checked) {
        if (list.size() >= kMaxCountingChannels) {
            popupText(QStringLiteral("The maximum number of statistical channels has been exceeded"));
            return false;
        }
        const auto *parentGroup = qobject_cast<const zqgroupdata *>(channel->m_parentNode);
        if (parentGroup && parentGroup->m_offline)
            return true;
    }
    channel->setRoleState(kPeopleCountingRole, state);
    refreshNode(channel);
    follow(list, channel, state);
    return true;
}

bool zqtreemodel::setLimitedDevicesState(zqitemdata *node, int role, int state)
{
    zqgroupdata *reference = node->getType() == zqitemdata::GroupNode ? static_cast<zqgroupdata *>(node)
        : node->getType() == zqitemdata::ChannelNode ? qobject_cast<zqgroupdata *>(node->m_parentNode)
                                                     : nullptr;
    // Roots and nodes outside a group have no device to count.
    if (!reference)
        return false;
    if (reference->m_offline)
        return true;
    QList<zqchanneldata *> &list = m_selections[role];
    QSet<quint64> otherGroups;
    for (const zqchanneldata *listed : qAsConst(list))
        if (listed->m_groupId != reference->m_id)
            otherGroups.insert(listed->m_groupId);
    if (otherGroups.size() >= kMaxOtherDeviceGroups) {
        popup(kTextThreeDevices);
        return false;
    }
    node->setRoleState(role, state);
    refreshNode(node);
    if (node == reference) {
        for (zqitemdata *child : qAsConst(reference->m_children)) {
            child->setRoleState(role, state);
            follow(list, asChannel(child), state);
            refreshNode(child);
        }
    } else {
        follow(list, asChannel(node), state);
        recomputeFromChildren(reference, role);
    }
    emitLimitedDevicesSignal(role);
    return true;
}

void zqtreemodel::recomputeFromChildren(zqitemdata *parent, int role)
{
    int checked = 0;
    for (const zqitemdata *child : qAsConst(parent->m_children))
        checked += child->roleState(role) == Qt::Checked ? 1 : 0;
    parent->setRoleState(role, checked == 0 ? Qt::Unchecked
                               : checked == parent->childCount() ? Qt::Checked
                                                                 : Qt::PartiallyChecked);
    refreshNode(parent);
}

void zqtreemodel::emitLimitedDevicesSignal(int role)
{
    if (role == kFaceDevicesRole)
        emit createFaceDevBtnReq();
    else if (role == kObjectDevicesRole)
        emit createHVObjDevBtnReq();
    else
        emit UpdataMultiType();
}

void zqtreemodel::resetDown(zqitemdata *node, int role, bool recursive)
{
    QList<zqchanneldata *> &list = m_selections[role];
    const int state = node->roleState(role);
    for (zqitemdata *child : qAsConst(node->m_children)) {
        child->setRoleState(role, state);
        follow(list, asChannel(child), state);
        if (recursive)
            resetDown(child, role, true);
    }
}

void zqtreemodel::resetFaceOrObjectGroup(zqgroupdata *group, bool face)
{
    if (!group)
        return;
    const int role = face ? kFaceDevicesRole : kObjectDevicesRole;
    group->setRoleState(role, Qt::Unchecked);
    resetDown(group, role, true);
}

void zqtreemodel::resetMultiTypeGroup(zqgroupdata *group)
{
    if (!group)
        return;
    group->setRoleState(kMultiTargetRole, Qt::Unchecked);
    resetDown(group, kMultiTargetRole, false);
}

QList<zqchanneldata *> zqtreemodel::getSelection(int role) const { return m_selections.value(selectionKey(role)); }

void zqtreemodel::removeChannelFromSelections(zqchanneldata *channel)
{
    // Every list, not only the pages' ones: the node is about to be deleted.
    for (QList<zqchanneldata *> &selection : m_selections)
        selection.removeAll(channel);
}

void zqtreemodel::removePlaybackChannel(quint64 deviceId, int channelNo)
{
    QList<zqchanneldata *> &list = m_selections[kRemotePlaybackRole];
    for (int i = 0; i < list.size(); ++i) {
        const zqchanneldata *channel = list.at(i);
        if (channel->m_deviceId == deviceId && (channelNo == -1 || channel->m_channelNo == quint64(channelNo))) {
            list.removeAt(i);
            return;
        }
    }
}

void zqtreemodel::removeRepeatVisitorDevice(quint64 deviceId)
{
    QList<zqchanneldata *> &list = m_selections[374];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [deviceId](const zqchanneldata *channel) { return channel->m_deviceId == deviceId; }),
               list.end());
}

void zqtreemodel::clearListed(int role)
{
    QList<zqchanneldata *> &list = m_selections[role];
    for (zqchanneldata *channel : qAsConst(list))
        channel->setRoleState(role, Qt::Unchecked);
    list.clear();
}

void zqtreemodel::clearEveryChannel(int role)
{
    for (zqchanneldata *channel : qAsConst(m_channels))
        channel->setRoleState(role, Qt::Unchecked);
    m_selections[role].clear();
}

void zqtreemodel::clearRemotePlaybackSelection() { clearListed(kRemotePlaybackRole); }
void zqtreemodel::clearLocalPlaybackSelection() { clearListed(kLocalPlaybackRole); }
void zqtreemodel::clearSmartSelection() { clearListed(kSmartPlaybackRole); }
void zqtreemodel::clearImagePlaybackSelection() { clearListed(kPicturePlaybackRole); }
void zqtreemodel::clearTagPlaybackSelection() { clearListed(kTagPlaybackRole); }
void zqtreemodel::clearEventSelection() { clearEveryChannel(kEventPlaybackRole); }
void zqtreemodel::clearBackupSelection() { clearEveryChannel(kBackupRole); }
