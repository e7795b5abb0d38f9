#include "zqcuruserright.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqchannelrighttable.h"
#include "zqcurrentuser.h"
#include "zqdevparamwrap.h"
#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqrightsmodel.h"
#include "zquser.h"

namespace {

const qint64 kBuiltInGroup = 1;
const int kPermissionNone = -1;
const int kShareCloudGroupOnly = -2;

zqCurUserRight::TreeLookup *&treeLookup()
{
    static zqCurUserRight::TreeLookup *lookup = nullptr;
    return lookup;
}

} // namespace

// One channel check: what decides it in the single-device mode, in the cloud mode and at its end.
struct zqCurUserRight::Check
{
    int devicePermission; // kind asked in the single-device mode and at the end; kPermissionNone: true
    bool cloudModeGrants; // login mode 2 passes at once
    int share;            // share kind, kShareCloudGroupOnly, or ShareNone
    int bit;              // channel right bit of the own-rights step
};

void zqCurUserRight::setTreeLookup(TreeLookup *lookup) { treeLookup() = lookup; }

zqCurUserRight::TreeLookup *zqCurUserRight::getTreeLookup() { return treeLookup(); }

zqCurUserRight::zqCurUserRight(const std::shared_ptr<zquser> &user, const zqrightsmodel *rights, QObject *parent)
    : QObject(parent)
    , m_user(user)
{
    if (m_user && m_user->type != 0) {
        m_channels = zqChannelRightTable().queryByRight(m_user->rightId);
        if (rights) {
            const QMap<qint64, TNRight *> groups = rights->getRightMap();
            if (const TNRight *group = groups.value(qint64(m_user->rightId))) {
                m_group = *group;
                m_hasGroup = true;
            }
        }
    }
    connect(zqChannelRightTable::notifier(), &zqChannelRightTable::channelRightsAdded, this,
            &zqCurUserRight::onChannelRightsAdded);
}

zqCurUserRight::~zqCurUserRight() = default;

bool zqCurUserRight::isAdministratorLike() const
{
    return m_user && (m_user->type == 0 || m_user->rightId == quint64(kBuiltInGroup));
}

bool zqCurUserRight::hasRight(int bit) const
{
    if (!m_user || bit < 0 || bit >= TNRight::kRightCount)
        return false;
    if (isAdministratorLike())
        return true;
    return m_hasGroup && m_group.hasRight(bit);
}

bool zqCurUserRight::hasAllRights() const { return isAdministratorLike(); }

bool zqCurUserRight::isNotOrdinaryUser() const { return m_user && m_user->type != 1; }

bool zqCurUserRight::currentHasRight(int bit) { return zqCurrentUser::hasRight(bit); }

bool zqCurUserRight::hasPreviewRight(const zqchanneldata *item) const
{
    return channelCheck({DeviceIteminfo::PermissionPreview, false, SharePreview, zqChannelRight::Preview}, item);
}

bool zqCurUserRight::hasPtzRight(const zqchanneldata *item) const
{
    return channelCheck({DeviceIteminfo::PermissionPtz, false, SharePtz, zqChannelRight::Ptz}, item);
}

bool zqCurUserRight::hasPlaybackRight(const zqchanneldata *item) const
{
    return channelCheck({DeviceIteminfo::PermissionPlayback, false, SharePlayback, zqChannelRight::Playback}, item);
}

bool zqCurUserRight::hasBackupRight(const zqchanneldata *item) const
{
    return channelCheck({DeviceIteminfo::PermissionBackup, true, kShareCloudGroupOnly, zqChannelRight::Backup}, item);
}

bool zqCurUserRight::hasCaptureRight(const zqchanneldata *item) const
{
    return channelCheck({kPermissionNone, false, kShareCloudGroupOnly, zqChannelRight::Capture}, item);
}

bool zqCurUserRight::hasRecordRight(const zqchanneldata *item) const
{
    return channelCheck({kPermissionNone, false, kShareCloudGroupOnly, zqChannelRight::Record}, item);
}

bool zqCurUserRight::hasLocalRecordRight(const zqchanneldata *item) const
{
    return channelCheck({kPermissionNone, false, kShareCloudGroupOnly, zqChannelRight::LocalRecord}, item);
}

bool zqCurUserRight::hasSearchRight(const zqchanneldata *item) const
{
    return channelCheck({kPermissionNone, false, kShareCloudGroupOnly, zqChannelRight::Search}, item);
}

bool zqCurUserRight::channelCheck(const Check &check, const zqchanneldata *item) const
{
    if (!item)
        return false;
    if (item->isInCustomGroup()) {
        item = findChannelItem(item);
        if (!item)
            return false;
    }
    const auto endStep = [&] {
        return check.devicePermission == kPermissionNone || hasDevicePermission(check.devicePermission, item);
    };
    if (g_loginMode != 0 && g_loginMode != 2)
        return endStep();
    if (g_loginMode == 2 && check.cloudModeGrants)
        return true;
    if (check.share == kShareCloudGroupOnly) {
        if (inCloudGroup(item))
            return true;
    } else if (check.share != ShareNone) {
        const int state = getChannelState(item, check.share);
        if (state == ShareGranted)
            return true;
        if (state == ShareDenied)
            return false;
    }
    if (!isAdministratorLike()) {
        const zqChannelRight *right = findChannelRight(item);
        if (!right || !right->hasBit(check.bit))
            return false;
    }
    return endStep();
}

bool zqCurUserRight::inCloudGroup(const zqchanneldata *item) const
{
    const DeviceIteminfo *device = item ? item->getDevItem() : nullptr;
    const TreeLookup *lookup = treeLookup();
    if (!device || !lookup)
        return false;
    const zqgroupdata *group = lookup->findGroupById(device->m_groupId);
    return group && group->m_cloudGroupId != 0;
}

int zqCurUserRight::getChannelState(const zqchanneldata *item, int kind) const
{
    if (!item)
        return ShareDenied;
    const DeviceIteminfo *device = item->getDevItem();
    if (!device)
        return ShareUnknown;
    const zqdevparamwrap *abilities = device->paramWrap();
    if (device->isCloudDevice() && abilities) {
        const int channel = int(item->m_channelNo);
        switch (kind) {
        case SharePreview:
            return abilities->isChnLiveViewRight(channel) ? ShareGranted : ShareDenied;
        case SharePtz:
            return abilities->getChPtzRightVersion(channel) != 0 ? ShareGranted : ShareDenied;
        case SharePlayback:
            return abilities->isChnPlaybackRight(channel) ? ShareGranted : ShareDenied;
        default:
            break;
        }
    }
    return inCloudGroup(item) ? ShareGranted : ShareUnknown;
}

bool zqCurUserRight::hasDevicePermission(int kind, const zqchanneldata *item) const
{
    const DeviceIteminfo *device = item ? item->getDevItem() : nullptr;
    if (!device || device->m_protocol != DeviceIteminfo::ProtocolMedia || !device->isOnline()
        || device->getSdkType() != 0)
        return true;
    if (kind < DeviceIteminfo::PermissionPreview || kind > DeviceIteminfo::PermissionBackup)
        return false;
    const zqdevparamwrap *abilities = device->paramWrap();
    if (kind != DeviceIteminfo::PermissionBackup && abilities
        && abilities->isSkipDevPermission())
        return true;
    const DeviceIteminfo::Permission &permission = device->m_permission;
    if (!permission.enabled[kind])
        return false;
    const quint64 channel = item->m_channelNo;
    if (channel < 32)
        return (permission.mask[kind] >> channel) & 1u;
    const int word = int(channel / 32) - 1;
    const quint32 bits = word < permission.extension[kind].size() ? permission.extension[kind].at(word) : 0;
    return (bits >> (channel % 32)) & 1u;
}

const zqchanneldata *zqCurUserRight::findChannelItem(const zqchanneldata *item) const
{
    const TreeLookup *lookup = treeLookup();
    if (!item || !lookup)
        return nullptr;
    for (const zqchanneldata *channel : lookup->ownChannels()) {
        if (channel->m_deviceId == item->m_deviceId && channel->m_channelNo == item->m_channelNo)
            return channel;
    }
    return nullptr;
}

const zqChannelRight *zqCurUserRight::findChannelRight(const zqchanneldata *item) const
{
    if (!item)
        return nullptr;
    const auto it = m_channels.constFind(qint64(item->m_id));
    return it == m_channels.constEnd() ? nullptr : &it.value();
}

void zqCurUserRight::addChannelRight(qint64 groupChannelId, const zqChannelRight &right)
{
    m_channels.insert(groupChannelId, right);
}

void zqCurUserRight::onChannelRightsAdded(const QList<zqChannelRight> &rights)
{
    // Rows of other groups say nothing about this user.
    if (!m_user || m_user->type == 0)
        return;
    for (const zqChannelRight &right : rights) {
        if (right.rightId == m_user->rightId)
            addChannelRight(right.groupChannelId, right);
    }
}
