#include "zqtreemodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqcuruserright.h"
#include "zqcurrentuser.h"
#include "zqequipmentmodel.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zquser.h"

#include "colormanager.h"

#include <QThread>

namespace {
const QString kNoCheckBox = QStringLiteral("UnShowCheckBox");
constexpr int kShortNamesCustomer = 5;
constexpr int kShortNameLength = 16;
constexpr int kGroupNameLength = 31;
constexpr int kTextSharedBy = 3491;
constexpr int kTextConnection = 566;
constexpr int kTextById = 1184;
constexpr int kTextByAddress = 1185;
constexpr int kTextState = 722;
constexpr int kFirstIdConnectType = 1;
constexpr int kLastIdConnectType = 11;

enum class RoleKind { None, ChannelCheck, Icon, GenericValue, GenericCheck, ChannelOnlyCheck, AnyValue, ChannelValue };

RoleKind roleKind(int role)
{
    switch (role) {
    case 359: case 366: case 369: case 378: case 385: case 388: case 395: case 375: case 377:
        return RoleKind::ChannelCheck;
    case 360: case 367: case 368: case 392: case 402: case 403: case 404: case 408: case 409: case 410: case 411:
        return RoleKind::Icon;
    case 361: case 370: case 406: case 371: case 362: case 390:
        return RoleKind::GenericValue;
    case 398: case 372: case 374: case 376: case 383: case 412:
        return RoleKind::GenericCheck;
    case 407:
        return RoleKind::ChannelOnlyCheck;
    case 363: case 365: case 380:
        return RoleKind::AnyValue;
    case 405:
        return RoleKind::ChannelValue;
    default:
        return RoleKind::None;
    }
}

// The device root, the cloud root and cloud folders draw no check boxes of the generic roles.
bool takesGenericRoles(const zqitemdata *node)
{
    if (node->getType() == zqitemdata::RootNode || node->getType() == zqitemdata::CloudRoot)
        return false;
    const auto *group = qobject_cast<const zqgroupdata *>(node);
    return !group || group->m_groupType != zqgroupdata::CloudFolder;
}

bool shortNames() { return zqClientConfig::instance()->isCustomer(kShortNamesCustomer); }
} // namespace

zqtreemodel::zqtreemodel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_topNode(new zqgroupdata)
{
    m_topNode->setType(zqitemdata::TopRoot);
    zqtreenodehost::install(this);
    connect(this, &zqtreemodel::impUpdateModel, this, &zqtreemodel::updatatoGroup);
    connect(this, &zqtreemodel::importDBEnd, this, &zqtreemodel::impModelData);
}

zqtreemodel::~zqtreemodel()
{
    // Nodes that never reached the tree (parent missing, worker rows) have no owner but the maps.
    QList<zqitemdata *> orphans;
    for (zqgroupdata *group : qAsConst(m_groups))
        if (!group->parent() && group != m_topNode)
            orphans << group;
    for (zqchanneldata *channel : qAsConst(m_channels))
        if (!channel->parent())
            orphans << channel;
    for (zqgroupdata *group : qAsConst(m_pendingGroups))
        if (!group->parent() && !orphans.contains(group))
            orphans << group;
    for (zqchanneldata *channel : qAsConst(m_pendingChannels))
        if (!channel->parent() && !orphans.contains(channel))
            orphans << channel;
    m_groups.clear();
    m_channels.clear();
    m_devChannels.clear();
    m_cloudFolders.clear();
    m_devChannelList.clear();
    qDeleteAll(m_childrenByParent);
    m_childrenByParent.clear();
    qDeleteAll(orphans);
    qDeleteAll(m_pendingDevices);
    delete m_topNode;
    zqtreenodehost::uninstall(this);
}

QModelIndex zqtreemodel::index(int row, int column, const QModelIndex &parent) const
{
    const zqitemdata *owner = parent.isValid() ? getItem(parent) : m_topNode;
    zqitemdata *child = owner && column == 0 ? owner->childAt(row) : nullptr;
    if (!child)
        return QModelIndex();
    const QModelIndex made = createIndex(row, column, child);
    child->setIndex(made);
    return made;
}

QModelIndex zqtreemodel::parent(const QModelIndex &child) const
{
    const zqitemdata *node = getItem(child);
    if (!node)
        return QModelIndex();
    return indexOfNode(node->m_parentNode);
}

int zqtreemodel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_topNode->childCount();
    if (parent.column() > 0)
        return 0;
    const zqitemdata *node = getItem(parent);
    return node ? node->childCount() : 0;
}

int zqtreemodel::columnCount(const QModelIndex &) const { return 1; }

QVariant zqtreemodel::data(const QModelIndex &index, int role) const
{
    zqitemdata *node = index.column() == 0 ? getItem(index) : nullptr;
    if (!node)
        return QVariant();
    const bool channel = node->getType() == zqitemdata::ChannelNode;
    auto *group = qobject_cast<zqgroupdata *>(node);
    switch (role) {
    case Qt::DisplayRole:
        if (channel && !static_cast<zqchanneldata *>(node)->isInCustomGroup())
            return static_cast<zqchanneldata *>(node)->getDefaultName();
        return node->getName();
    case Qt::DecorationRole:
        return node->getIcon(role);
    case Qt::EditRole:
    case 397:
        return node->getName();
    case Qt::ToolTipRole:
        return group && node->getType() == zqitemdata::GroupNode ? groupToolTip(group) : QVariant(node->getName());
    case Qt::ForegroundRole:
        return node->getColor();
    case 357:
        return index == m_dropIndex ? QVariant(m_dropAbove) : QVariant();
    case 358:
        return index == m_buttonHoverIndex ? QVariant(m_hoverButtonsHidden) : QVariant();
    case 381:
        return index == m_index381 ? QVariant(m_value381) : QVariant();
    case 382:
        return index == m_viewHoverIndex ? QVariant(m_value382) : QVariant();
    case 389:
        return index == m_viewHoverIndex ? QVariant(m_value389) : QVariant();
    case 393:
        return index == m_viewHoverIndex ? m_hoverGroupState : -1;
    case 384:
        if (shortNames())
            return kShortNameLength;
        return channel ? static_cast<zqchanneldata *>(node)->getMaxNameLength(false) : kGroupNameLength;
    case 394:
        // No speaker relation store yet: no node has a related speaker.
        return QString();
    case 396:
        return node->getType() == zqitemdata::CloudRoot ? QVariant(kNoCheckBox) : QVariant(node->checkState(role));
    case 399:
        return node->getType() == zqitemdata::GroupNode ? QVariant(node->checkState(role)) : QVariant();
    case 400:
        return group ? QVariant(group->m_rightsSelected) : QVariant();
    case 401:
        return group ? node->m_sharedFromOther : false;
    default:
        break;
    }
    switch (roleKind(role)) {
    case RoleKind::ChannelCheck:
        return channel ? QVariant(node->checkState(role)) : QVariant(kNoCheckBox);
    case RoleKind::Icon:
        return node->getIcon(role);
    case RoleKind::GenericValue:
        return takesGenericRoles(node) ? QVariant(node->selectionValue(role)) : QVariant(kNoCheckBox);
    case RoleKind::GenericCheck:
        return takesGenericRoles(node) ? QVariant(node->checkState(role)) : QVariant(kNoCheckBox);
    case RoleKind::ChannelOnlyCheck:
        return channel && takesGenericRoles(node) ? QVariant(node->checkState(role)) : QVariant(kNoCheckBox);
    case RoleKind::AnyValue:
        return node->selectionValue(role);
    case RoleKind::ChannelValue:
        return channel ? QVariant(node->selectionValue(role)) : QVariant(kNoCheckBox);
    case RoleKind::None:
        break;
    }
    return node->roleData(role);
}

QVariant zqtreemodel::groupToolTip(const zqgroupdata *group) const
{
    QString text = group->getName();
    const DeviceIteminfo *device = deviceByGroupId(group->m_id);
    if (!device)
        return text;
    if (device->isCloudDevice())
        return text;
    const bool byId = device->m_loginType >= kFirstIdConnectType && device->m_loginType <= kLastIdConnectType;
    text += QLatin1Char('\n') + getLangText(kTextConnection) + getLangText(byId ? kTextById : kTextByAddress);
    text += QLatin1Char('\n') + getLangText(kTextState);
    return text;
}

void zqtreemodel::loadGroups(QObject *receiver)
{
    // The worker fills the group map with rows of its own; buildGroupsFromRows replaces them.
    m_groups.clear();
    qDeleteAll(m_childrenByParent);
    m_childrenByParent.clear();
    zqgrouptable().queryGroups(&m_groups, receiver, g_loginMode);
}

void zqtreemodel::buildGroupsFromRows(QMap<quint64, zqgroupdata *> &rows, bool copy)
{
    const QMap<quint64, zqgroupdata *> taken = rows;
    rows.clear();
    for (zqgroupdata *row : taken) {
        if (!row)
            continue;
        zqgroupdata *node = row;
        if (copy) {
            // The row was made on the database worker; the tree shows only nodes made here.
            node = new zqgroupdata;
            node->m_id = row->m_id;
            node->m_parentId = row->m_parentId;
            node->m_name = row->m_name;
            node->m_groupType = row->m_groupType;
            node->m_groupLoginModel = row->m_groupLoginModel;
            node->m_cloudGroupId = row->m_parentId == kDeviceRootId ? 0 : row->m_cloudGroupId;
            if (node->m_groupType == zqgroupdata::CloudFolder) {
                node->m_listed = false;
                m_cloudFolders.insert(node->m_cloudGroupId, node);
            }
            delete row;
        }
        m_groups.insert(node->m_id, node);
        QList<zqgroupdata *> *&siblings = m_childrenByParent[node->m_parentId];
        if (!siblings)
            siblings = new QList<zqgroupdata *>;
        auto at = std::find_if(siblings->begin(), siblings->end(),
                               [node](const zqgroupdata *other) { return other->m_name > node->m_name; });
        siblings->insert(at, node);
    }
}

void zqtreemodel::loadChannels(QObject *receiver)
{
    m_channels.clear();
    m_devChannels.clear();
    m_loadedDevChannels.clear();
    zqgroupchtable().queryChannels(&m_channels, &m_loadedDevChannels, receiver, g_loginMode);
}

void zqtreemodel::buildChannelsFromRows()
{
    const QMap<quint64, zqchanneldata *> taken = m_channels;
    m_loadedDevChannels.clear();
    m_channels.clear();
    m_devChannels.clear();
    const bool accounts = isAccountLoginMode();
    for (zqchanneldata *row : taken) {
        if (!row)
            continue;
        auto *node = new zqchanneldata;
        node->m_id = row->m_id;
        node->m_deviceId = row->m_deviceId;
        node->m_groupId = row->m_groupId;
        node->m_channelNo = row->m_channelNo;
        node->m_sortKey = row->m_channelNo;
        node->m_name = row->m_name;
        node->m_streamType = row->m_streamType;
        node->m_ptzCamera = row->m_ptzCamera;
        node->m_previewFishEyeMode = row->m_previewFishEyeMode;
        node->m_playBackEyeMode = row->m_playBackEyeMode;
        node->m_localPlayBackEyeMode = row->m_localPlayBackEyeMode;
        node->m_loginModel = row->m_loginModel;
        delete row;
        m_channels.insert(node->m_id, node);
        registerChannelDevice(node, true);
        if (!accounts)
            continue;
        if (DeviceIteminfo *device = deviceById(node->m_deviceId)) {
            device->m_channels.removeAll(nullptr);
            auto same = std::find_if(device->m_channels.begin(), device->m_channels.end(),
                                     [node](const zqchanneldata *c) { return c->m_channelNo == node->m_channelNo; });
            if (same != device->m_channels.end())
                *same = node;
            else
                device->m_channels.append(node);
        }
    }
}

void zqtreemodel::markRecordedChannels(const QList<QPair<quint64, int>> &channelStrategies)
{
    for (const auto &entry : channelStrategies) {
        zqchanneldata *channel = m_channels.value(entry.first);
        if (!channel || entry.second != -1)
            continue;
        channel->m_hasRecord = true;
        storeChannel(*channel);
    }
}

void zqtreemodel::registerChannelDevice(zqchanneldata *channel, bool add)
{
    if (!channel)
        return;
    QMultiMap<quint64, zqchanneldata *> inner = m_devChannels.value(channel->m_deviceId);
    if (add) {
        if (!inner.contains(channel->m_channelNo, channel))
            inner.insert(channel->m_channelNo, channel);
    } else {
        inner.remove(channel->m_channelNo, channel);
    }
    if (inner.isEmpty())
        m_devChannels.remove(channel->m_deviceId);
    else
        m_devChannels.insert(channel->m_deviceId, inner);
}

void zqtreemodel::clearImportMaps()
{
    m_pendingGroups.clear();
    m_pendingChannels.clear();
    m_pendingDevices.clear();
    m_rekeyMap.clear();
}

void zqtreemodel::setEquipmentModel(zqEquipmentModel *devices) { m_devices = devices; }

zqEquipmentModel *zqtreemodel::equipmentModel() const { return m_devices; }

DeviceIteminfo *zqtreemodel::deviceById(quint64 id) const
{
    return m_devices ? m_devices->findDevById(id) : nullptr;
}

DeviceIteminfo *zqtreemodel::deviceByGroupId(quint64 groupId) const
{
    // Without a copy of the list: the filters ask this for every group at each search keystroke.
    return m_devices && groupId != 0 ? m_devices->findDevByGroupId(groupId) : nullptr;
}

void zqtreemodel::forgetNode(zqitemdata *node)
{
    // Rows of a database job die on their worker and were never in these maps.
    if (!node || QThread::currentThread() != thread())
        return;
    if (node->getType() == zqitemdata::ChannelNode) {
        auto *channel = static_cast<zqchanneldata *>(node);
        if (m_channels.value(channel->m_id) == channel)
            m_channels.remove(channel->m_id);
        registerChannelDevice(channel, false);
        m_devChannelList.removeAll(channel);
        removeChannelFromSelections(channel);
        if (DeviceIteminfo *device = deviceById(channel->m_deviceId)) {
            device->m_channels.removeAll(channel);
            device->m_nameChangedChannels.removeAll(channel);
        }
        return;
    }
    // Only the entries that hold this very node: another node may carry the same id.
    for (auto it = m_groups.begin(); it != m_groups.end();)
        it = it.value() == node ? m_groups.erase(it) : std::next(it);
    for (auto it = m_cloudFolders.begin(); it != m_cloudFolders.end();)
        it = it.value() == node ? m_cloudFolders.erase(it) : std::next(it);
    if (node == m_customRoot)
        m_customRoot = nullptr;
    if (node == m_cloudRoot)
        m_cloudRoot = nullptr;
}

bool zqtreemodel::storeChannel(const zqchanneldata &channel) { return zqgroupchtable().updateChannel(channel); }

bool zqtreemodel::hasChannelRight(Right right, const zqchanneldata *channel) const
{
    const zqCurUserRight *rights = zqCurrentUser::rights();
    if (!rights)
        return zqCurrentUser::isAdministrator();
    switch (right) {
    case PreviewRight:
        return rights->hasPreviewRight(channel);
    case PlaybackRight:
        return rights->hasPlaybackRight(channel);
    case SearchRight:
        return rights->hasSearchRight(channel);
    case LocalRecordRight:
        return rights->hasLocalRecordRight(channel);
    }
    return false;
}

QIcon zqtreemodel::icon(IconKind kind, int state, bool dome) const
{
    return m_iconSource ? m_iconSource(kind, state, dome) : QIcon();
}

QColor zqtreemodel::textColor() const { return ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT); }
