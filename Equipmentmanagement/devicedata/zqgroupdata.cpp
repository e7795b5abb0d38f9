#include "zqgroupdata.h"

#include "deviceiteminfo.h"
#include "zqtreenodehost.h"

namespace {
constexpr int kSpeakerRole = 392;
constexpr int kSpeakerType = 1000;
constexpr int kPendingType = 10;
constexpr int kSwitchType = 7;

int deviceType(const zqgroupdata &group)
{
    const DeviceIteminfo *device = group.getDevice();
    return device ? device->m_devType : -1;
}
} // namespace

zqgroupdata::zqgroupdata(QObject *parent)
    : zqitemdata(parent)
{
    setType(GroupNode);
}

zqgroupdata::~zqgroupdata()
{
    if (zqtreenodehost *host = zqtreenodehost::current())
        host->forgetNode(this);
}

bool zqgroupdata::isCustomGroup() const
{
    return m_groupType == CustomGroup || m_groupType == OldGroup || getType() == CustomGroupRoot;
}

bool zqgroupdata::isCloudGroup() const
{
    return m_groupType == CloudDeviceGroup || m_groupType == CloudFolder || getType() == CloudRoot;
}

int zqgroupdata::insertPosition(const zqitemdata *node) const
{
    if (!node || m_children.isEmpty())
        return 0;
    const bool channel = node->getType() == ChannelNode;
    int others = 0;
    for (int row = 0; row < m_children.size(); ++row) {
        const zqitemdata *child = m_children.at(row);
        const bool childIsChannel = child->getType() == ChannelNode;
        if (childIsChannel != channel) {
            ++others;
            continue;
        }
        if (channel ? child->m_sortKey > node->m_sortKey : child->m_name > node->m_name)
            return row;
    }
    const bool lastSameKind = (m_children.last()->getType() == ChannelNode) == channel;
    return lastSameKind ? m_children.size() : m_children.size() - others;
}

void zqgroupdata::copyFrom(const zqgroupdata &group)
{
    m_id = group.m_id;
    m_name = group.m_name;
    m_text2 = group.m_text2;
    m_text3 = group.m_text3;
    m_offline = false;
}

DeviceIteminfo *zqgroupdata::getDevice() const
{
    const zqtreenodehost *host = zqtreenodehost::current();
    return host ? host->deviceByGroupId(m_id) : nullptr;
}

bool zqgroupdata::isSpeakerGroup() const { return deviceType(*this) == kSpeakerType; }
bool zqgroupdata::isPendingTypeGroup() const { return deviceType(*this) == kPendingType; }
bool zqgroupdata::isSwitchGroup() const { return deviceType(*this) == kSwitchType; }

QIcon zqgroupdata::getIcon(int role)
{
    const zqtreenodehost *host = zqtreenodehost::current();
    if (!host)
        return m_icon;
    if (role == kSpeakerRole)
        m_icon = host->icon(zqtreenodehost::SpeakerIcon, m_offline ? 1 : 0, false);
    else if (getType() == RootNode || getType() == CustomGroupRoot || getType() == CloudRoot
             || m_groupType == CloudFolder)
        m_icon = host->icon(zqtreenodehost::RootIcon, 0, false);
    else
        m_icon = host->icon(zqtreenodehost::GroupIcon, m_offline ? 1 : 0, false);
    return m_icon;
}

QIcon zqgroupdata::getRemoteIcon()
{
    const zqtreenodehost *host = zqtreenodehost::current();
    return host ? host->icon(zqtreenodehost::RemoteGroupIcon, 0, false) : QIcon();
}
