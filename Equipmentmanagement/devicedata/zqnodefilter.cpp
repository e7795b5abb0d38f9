// The view types of the pages that show the tree and which groups and channels each of them shows.

#include "zqnodefilter.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqdevparamwrap.h"
#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqtreenodehost.h"

#include <QHash>

namespace {

// View types, the value each page hands its proxy.
enum ViewType {
    ViewRecordStrategy = 0,
    ViewCruise = 1,
    ViewGroupsOnly = 2,
    ViewEverything = 3,
    ViewLocalRecord = 4,
    ViewFaceSearch = 5,
    ViewFaceDevices = 6,
    ViewFaceAnalysis = 7,
    ViewHumanVehicle = 8,
    ViewCrossCounting = 9,
    ViewHeatMap = 10,
    ViewCrossCountingDevices = 11,
    ViewCustomGroups = 12,
    ViewDeviceGroups = 13,
    ViewAllByName = 14,
    ViewEventPlayback = 15,
    ViewLicensePlate = 16,
    ViewAlarmConfig = 17,
    ViewOnline = 18,
    ViewSpeakerMarked = 19,
    ViewLocalNoCloud = 20,
    ViewCloudAlarm = 21,
    ViewOneCloudGroup = 22,
    ViewOtherCloudGroups = 23,
    ViewCurrentCloudGroup = 24,
    ViewRemotePlayback = 25,
    ViewNonCloud = 26,
    ViewAlarmConfigGroups = 27,
    ViewUnboundParking = 28,
    ViewBoundParking = 29,
    ViewCrossReport = 30,
    ViewDoorStatus = 31,
    ViewSceneCc = 32,
    ViewSceneSnap = 33,
    ViewEventSnap = 34,
    LastViewType = ViewEventSnap
};

constexpr int kSwitchType = DeviceIteminfo::DevPoeSwitch;
constexpr int kPendingType = DeviceIteminfo::DevUnknown;
constexpr int kSpeakerType = DeviceIteminfo::DevIpSpeaker;
// The speaker association page's mark on a node: 2 marks a channel.
constexpr int kSpeakerMarkRole = 391;
constexpr int kSpeakerMarked = 2;
constexpr int kBound = 2;

// Without copying the expression: a search keystroke matches every node of the tree.
bool textMatches(const QRegExp &pattern, const QString &text)
{
    return pattern.isEmpty() || pattern.indexIn(text) != -1;
}

bool isKnownView(int viewType) { return viewType >= 0 && viewType <= LastViewType; }

// Outcome of the group rules before the search text is looked at.
enum class Verdict { Reject, Accept, ByName, ByNameNo };

struct MemoEntry
{
    int viewType;
    Verdict verdict;
};

struct Memo
{
    QHash<const zqgroupdata *, MemoEntry> verdicts;
    QHash<const zqgroupdata *, DeviceIteminfo *> devices;
};

Memo *g_memo = nullptr;

DeviceIteminfo *deviceOf(const zqgroupdata &group)
{
    if (!g_memo)
        return group.getDevice();
    auto it = g_memo->devices.constFind(&group);
    if (it == g_memo->devices.constEnd())
        it = g_memo->devices.insert(&group, group.getDevice());
    return it.value();
}

int typeOf(const DeviceIteminfo *device) { return device ? device->m_devType : -1; }

const zqtreenodehost *host() { return zqtreenodehost::current(); }

quint64 currentCloudId()
{
    const zqtreenodehost *h = host();
    return h ? h->currentCloudId() : 0;
}

bool plateSceneUnavailable(const zqitemdata &node)
{
    const zqtreenodehost *h = host();
    return h && h->isPlateSceneUnavailable(&node);
}

Verdict byName(bool allowed) { return allowed ? Verdict::ByName : Verdict::ByNameNo; }

// A cloud folder stays only when a child group would: a cloud device group for the cloud views, else a
// device group of a device that is known and not a switch.
bool folderHasQualifyingChild(const zqgroupdata &folder, int viewType)
{
    const bool cloudView = viewType == ViewCloudAlarm || viewType == ViewOtherCloudGroups
                           || viewType == ViewCurrentCloudGroup;
    for (const zqitemdata *child : folder.m_children) {
        const auto *group = qobject_cast<const zqgroupdata *>(child);
        if (!group)
            continue;
        if (cloudView) {
            if (group->m_groupType == zqgroupdata::CloudDeviceGroup)
                return true;
        } else if (group->m_groupType == zqgroupdata::DeviceGroup) {
            const int type = typeOf(deviceOf(*group));
            if (type != kPendingType && type != kSwitchType)
                return true;
        }
    }
    return false;
}

// Rules every view type shares; returns false when they decide, with the verdict.
bool commonRules(const zqgroupdata &group, const DeviceIteminfo *device, int viewType, Verdict &verdict)
{
    verdict = Verdict::Reject;
    const int kind = group.getType();
    if (g_loginMode == kCloudLoginMode && group.m_id == 1 && kind == zqitemdata::RootNode)
        return false;
    const int type = typeOf(device);
    if (type == kSwitchType || type == kPendingType || (type == kSpeakerType && viewType != ViewAlarmConfig))
        return false;
    if (!group.m_listed)
        return false;
    if (viewType != ViewCustomGroups && group.isCustomGroup())
        return false;
    const bool cloud = group.isCloudGroup();
    switch (viewType) {
    case ViewLocalNoCloud:
    case ViewNonCloud:
        if (cloud || group.m_cloudGroupId != 0)
            return false;
        break;
    case ViewCloudAlarm:
    case ViewOtherCloudGroups:
    case ViewCurrentCloudGroup:
        if (!cloud)
            return false;
        break;
    case ViewAllByName:
    case ViewRemotePlayback:
    case ViewDoorStatus:
        break;
    default:
        if (group.m_groupType == zqgroupdata::CloudDeviceGroup)
            return false;
        break;
    }
    if (group.m_groupType == zqgroupdata::CloudFolder) {
        const bool needsChildren =
            viewType == ViewAllByName || viewType == ViewRemotePlayback || viewType == ViewDoorStatus;
        if (needsChildren && group.childCount() == 0)
            return false;
        if (!folderHasQualifyingChild(group, viewType))
            return false;
    }
    if (!isKnownView(viewType)) {
        verdict = Verdict::ByName;
        return false;
    }
    return true;
}

bool anyChildOnline(const zqgroupdata &group)
{
    for (const zqitemdata *child : group.m_children)
        if (child->isOnline())
            return true;
    return false;
}

bool anyChildMarked(const zqgroupdata &group)
{
    for (const zqitemdata *child : group.m_children)
        if (child->selectionValue(kSpeakerMarkRole) != 0)
            return true;
    return false;
}

bool anyChildWithDoorStatus(const zqgroupdata &group)
{
    for (const zqitemdata *child : group.m_children) {
        const auto *channel = qobject_cast<const zqchanneldata *>(child);
        const DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
        const zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
        if (abilities && abilities->isChnDoorStatus(int(channel->m_channelNo)))
            return true;
    }
    return false;
}

// Kinds 5, 6 and 8 that some rows of the decision reject never occur in the tree, so those tests are left out.
Verdict groupVerdict(const zqgroupdata &group, int viewType)
{
    const DeviceIteminfo *device = deviceOf(group);
    Verdict verdict;
    if (!commonRules(group, device, viewType, verdict))
        return verdict;
    const int kind = group.getType();
    const bool root = kind == zqitemdata::RootNode;
    const bool custom = group.isCustomGroup();
    const bool online = !group.m_offline;
    const bool hvOrOwn = group.m_hvSearch || (group.m_ownSdk && !group.m_doorbell);
    const bool info = group.m_loginInfoReceived;
    switch (viewType) {
    case ViewEverything:
        return root ? Verdict::Reject : Verdict::Accept;
    case ViewFaceSearch:
        return root ? Verdict::Accept : custom ? Verdict::Reject : byName(group.m_faceConfig && online);
    case ViewFaceDevices:
        return root ? Verdict::Accept : custom ? Verdict::Reject : byName(hvOrOwn && online);
    case ViewFaceAnalysis:
        return root ? Verdict::Accept : custom ? Verdict::Reject : byName(group.m_faceConfig && info && online);
    case ViewHumanVehicle:
        return root ? Verdict::Accept : custom ? Verdict::Reject : byName(hvOrOwn && info && online);
    case ViewCrossCounting:
        return root ? Verdict::Accept
                    : custom ? Verdict::Reject : byName((group.m_aiCc || group.m_ownSdk) && info && online);
    case ViewHeatMap:
        return root ? Verdict::Accept
                    : custom ? Verdict::Reject : byName((group.m_heatMap || group.m_ownSdk) && info && online);
    case ViewCrossCountingDevices:
        return byName(group.m_aiCc);
    case ViewCustomGroups:
        return custom ? Verdict::ByName : Verdict::Reject;
    case ViewDeviceGroups:
        return group.childCount() == 0 || custom ? Verdict::Reject : Verdict::ByName;
    case ViewLicensePlate:
        if (root)
            return Verdict::Accept;
        if (custom)
            return Verdict::Reject;
        return byName(group.m_licensePlate && online && device && device->m_protocol != DeviceIteminfo::ProtocolMedia);
    case ViewAlarmConfig:
        return byName(root || typeOf(device) == kSpeakerType);
    case ViewOnline:
        if (root)
            return Verdict::Accept;
        return online && anyChildOnline(group) ? Verdict::Accept : Verdict::Reject;
    case ViewSpeakerMarked:
        if (root)
            return Verdict::Accept;
        if (group.selectionValue(kSpeakerMarkRole) == 0)
            return Verdict::Reject;
        return anyChildMarked(group) ? Verdict::Accept : Verdict::Reject;
    case ViewCloudAlarm:
        return group.childCount() == 0 ? Verdict::Reject : Verdict::ByName;
    case ViewOneCloudGroup:
        return group.m_id == currentCloudId() ? Verdict::Accept : Verdict::Reject;
    case ViewOtherCloudGroups:
        if (group.m_sharedFromOther || group.m_cloudGroupId == currentCloudId())
            return Verdict::Reject;
        return Verdict::Accept;
    case ViewCurrentCloudGroup:
        return group.m_cloudGroupId == currentCloudId() ? Verdict::Accept : Verdict::Reject;
    case ViewNonCloud:
        return group.isCloudGroup() ? Verdict::Reject : Verdict::ByName;
    case ViewUnboundParking:
    case ViewBoundParking:
        if (kind == zqitemdata::CloudRoot)
            return Verdict::Reject;
        if (root)
            return Verdict::Accept;
        if (plateSceneUnavailable(group))
            return Verdict::Reject;
        if (viewType == ViewUnboundParking)
            return group.childCount() > group.boundChildCount() ? Verdict::Accept : Verdict::Reject;
        return group.boundChildCount() > 0 ? Verdict::Accept : Verdict::Reject;
    case ViewCrossReport:
        return root ? Verdict::Accept : custom ? Verdict::Reject : byName(group.m_ccScenario && online);
    case ViewDoorStatus:
        return anyChildWithDoorStatus(group) ? Verdict::Accept : Verdict::Reject;
    case ViewSceneCc:
        return byName(group.m_ccScenario && online);
    case ViewSceneSnap:
        return byName(group.m_aiEventSnap && online);
    case ViewEventSnap:
        return root ? Verdict::Accept : custom ? Verdict::Reject : byName(group.m_aiEventSnap && online);
    default:
        // 0, 1, 2, 4, 14, 15, 20, 25, 27
        return Verdict::ByName;
    }
}

Verdict cachedGroupVerdict(const zqgroupdata &group, int viewType)
{
    if (!g_memo)
        return groupVerdict(group, viewType);
    auto it = g_memo->verdicts.find(&group);
    if (it != g_memo->verdicts.end() && it->viewType == viewType)
        return it->verdict;
    const Verdict verdict = groupVerdict(group, viewType);
    g_memo->verdicts.insert(&group, {viewType, verdict});
    return verdict;
}

} // namespace

zqnodefilterpass::zqnodefilterpass()
{
    if (!g_memo) {
        g_memo = new Memo;
        m_owner = true;
    }
}

zqnodefilterpass::~zqnodefilterpass()
{
    if (m_owner) {
        delete g_memo;
        g_memo = nullptr;
    }
}

// A node without rules of its own is shown when its name matches.
bool zqitemdata::filterAccept(const QRegExp &pattern, int) const { return textMatches(pattern, m_name); }

bool zqgroupdata::evaluateGroupFilter(int viewType, bool &final, bool &allowName) const
{
    final = true;
    allowName = true;
    switch (cachedGroupVerdict(*this, viewType)) {
    case Verdict::Reject:
        return false;
    case Verdict::Accept:
        return true;
    case Verdict::ByName:
        final = false;
        return true;
    case Verdict::ByNameNo:
        final = false;
        allowName = false;
        return false;
    }
    return false;
}

bool zqgroupdata::filterAcceptEx(const QRegExp &pattern, int viewType, bool useText) const
{
    bool final = true;
    bool allowName = true;
    const bool result = evaluateGroupFilter(viewType, final, allowName);
    if (final)
        return result;
    if (!allowName)
        return false;
    return !useText || textMatches(pattern, m_name);
}

bool zqgroupdata::filterAccept(const QRegExp &pattern, int viewType) const
{
    return filterAcceptEx(pattern, viewType, true);
}

int zqgroupdata::boundChildCount() const
{
    int count = 0;
    for (const zqitemdata *child : m_children)
        if (child->m_bindState == kBound)
            ++count;
    return count;
}

bool zqchanneldata::nameMatches(const QRegExp &pattern) const
{
    if (textMatches(pattern, m_name))
        return true;
    const zqgroupdata *group = getGroup();
    return group && textMatches(pattern, group->m_name);
}

bool zqchanneldata::filterAccept(const QRegExp &pattern, int viewType) const
{
    const zqgroupdata *group = getGroup();
    if (group && !group->filterAcceptEx(pattern, viewType, false))
        return false;
    if (!isKnownView(viewType))
        return true;
    switch (viewType) {
    case ViewGroupsOnly:
    case ViewAlarmConfig:
    case ViewLocalNoCloud:
    case ViewOtherCloudGroups:
    case ViewCurrentCloudGroup:
    case ViewNonCloud:
    case ViewAlarmConfigGroups:
    case ViewSceneCc:
    case ViewSceneSnap:
        return false;
    case ViewEverything:
        return true;
    case ViewAllByName:
        return nameMatches(pattern);
    default:
        break;
    }
    if (isZeroChannel())
        return false;
    switch (viewType) {
    case ViewLocalRecord: {
        // Without a host or a rights object the right is denied (except for the administrator's session).
        const zqtreenodehost *h = host();
        return h && h->hasChannelRight(zqtreenodehost::LocalRecordRight, this) && nameMatches(pattern);
    }
    case ViewFaceSearch:
    case ViewFaceDevices:
    case ViewOneCloudGroup:
    case ViewFaceAnalysis:
    case ViewHumanVehicle:
    case ViewCrossCounting:
    case ViewHeatMap:
    case ViewCrossReport:
    case ViewEventSnap:
    case ViewLicensePlate:
        return group && nameMatches(pattern);
    case ViewCrossCountingDevices:
        return true;
    case ViewCustomGroups:
        return (!group || group->isCustomGroup()) && nameMatches(pattern);
    case ViewOnline:
        return m_online;
    case ViewSpeakerMarked:
        return selectionValue(kSpeakerMarkRole) == kSpeakerMarked;
    case ViewUnboundParking:
        return m_bindState != kBound && !plateSceneUnavailable(*this);
    case ViewBoundParking:
        return !plateSceneUnavailable(*this) && m_bindState == kBound;
    case ViewDoorStatus: {
        const DeviceIteminfo *device = getDevItem();
        const zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
        return abilities && abilities->isChnDoorStatus(int(m_channelNo));
    }
    default:
        // 0, 1, 13, 15, 21, 25
        return nameMatches(pattern);
    }
}
