#include "zqtreemodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqdatabase.h"
#include "zqequipmentmodel.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"

namespace {
constexpr int kRootNameCustomer = 5;
constexpr int kTextDeviceRoot = 2624;
constexpr int kTextCustomRoot = 1721;
constexpr int kTextCloudRoot = 3358;

// The root's group row; a missing row is written so that later groups and moves find their parent.
zqgroupdata *rootFromRows(QMap<quint64, zqgroupdata *> &groups, quint64 id, int groupType)
{
    zqgroupdata *root = groups.value(id);
    if (root || !g_useLocalDb)
        return root;
    root = new zqgroupdata;
    root->m_id = id;
    root->m_parentId = 0;
    root->m_groupType = groupType;
    root->m_groupLoginModel = g_loginMode;
    if (!zqgrouptable().addRootGroup(*root))
        qWarning() << "zqtreemodel::createRootNodes: the root row" << id << "could not be written";
    groups.insert(id, root);
    return root;
}
} // namespace

void zqtreemodel::appendRoot(zqgroupdata *root)
{
    if (m_topNode->indexOfChild(root) >= 0)
        return;
    beginResetModel();
    m_topNode->addChild(root);
    endResetModel();
}

void zqtreemodel::createRootNodes()
{
    zqgroupdata *deviceRoot = g_useLocalDb ? rootFromRows(m_groups, kDeviceRootId, zqgroupdata::NewGroup)
                                           : new zqgroupdata;
    deviceRoot->m_id = kDeviceRootId;
    deviceRoot->setName(zqClientConfig::instance()->isCustomer(kRootNameCustomer) ? getLangText(kTextDeviceRoot)
                                                                                 : QStringLiteral("root"));
    deviceRoot->setType(zqitemdata::RootNode);
    deviceRoot->m_offline = false;
    deviceRoot->m_faceConfig = true;
    deviceRoot->m_hvSearch = true;
    m_groups.insert(kDeviceRootId, deviceRoot);
    appendRoot(deviceRoot);

    if (zqgroupdata *customRoot = rootFromRows(m_groups, kCustomRootId, zqgrouptable::kCustomRootType)) {
        customRoot->setName(getLangText(kTextCustomRoot));
        customRoot->setType(zqitemdata::CustomGroupRoot);
        customRoot->m_offline = false;
        customRoot->m_faceConfig = true;
        m_customRoot = customRoot;
        appendRoot(customRoot);
    }

    m_cloudRootId = quint64(g_loginMode == kCloudLoginMode ? g_pureCloudGroupId : g_mixCloudGroupId);
    zqgroupdata *cloudRoot = m_groups.value(m_cloudRootId);
    if (!cloudRoot && !g_useLocalDb)
        cloudRoot = new zqgroupdata;
    if (cloudRoot) {
        cloudRoot->m_id = m_cloudRootId;
        cloudRoot->setName(getLangText(kTextCloudRoot));
        cloudRoot->setType(zqitemdata::CloudRoot);
        cloudRoot->m_offline = false;
        m_cloudRoot = cloudRoot;
        m_groups.insert(m_cloudRootId, cloudRoot);
        appendRoot(cloudRoot);
    }
    buildTree(false);
}

void zqtreemodel::buildTree(bool fromImport)
{
    // Channels by group, in id order, made once: looking them up per group walked every channel for each
    // group, which took most of a start with a thousand devices.
    QHash<quint64, QList<zqchanneldata *>> byGroup;
    for (zqchanneldata *channel : fromImport ? qAsConst(m_pendingChannels) : qAsConst(m_channels))
        byGroup[channel->m_groupId] << channel;
    m_buildingChannels = &byGroup;
    if (fromImport) {
        buildSubtree(m_groups.value(kDeviceRootId), true);
    } else {
        for (quint64 id : {kDeviceRootId, kCustomRootId, m_cloudRootId})
            if (id != 0)
                buildSubtree(m_groups.value(id), false);
    }
    m_buildingChannels = nullptr;
    qDeleteAll(m_childrenByParent);
    m_childrenByParent.clear();
    emit sendrefreshmodelsig();
}

void zqtreemodel::appendItem(zqitemdata *node, zqitemdata *parent)
{
    if (!node)
        return;
    zqitemdata *owner = parent ? parent : m_topNode;
    insertNodeAt(owner, node, owner->childCount());
    if (node->getType() == zqitemdata::ChannelNode)
        registerChannel(static_cast<zqchanneldata *>(node), true);
    else if (auto *group = qobject_cast<zqgroupdata *>(node))
        m_groups.insert(group->m_id, group);
}

void zqtreemodel::insertNode(zqgroupdata *parent, zqitemdata *node)
{
    insertNodeAt(parent, node, parent->insertPosition(node));
}

void zqtreemodel::insertNodeAt(zqitemdata *parent, zqitemdata *node, int row)
{
    row = qBound(0, row, parent->childCount());
    beginInsertRows(indexOfNode(parent), row, row);
    parent->insertChild(node, row);
    endInsertRows();
}

void zqtreemodel::buildSubtree(zqgroupdata *group, bool fromImport)
{
    if (!group)
        return;
    const QList<zqgroupdata *> *children = m_childrenByParent.value(group->m_id);
    if (!children)
        return;
    // A copy: a group that names itself as parent must not make this walk endless.
    const QList<zqgroupdata *> list = *children;
    m_childrenByParent.remove(group->m_id);
    delete children;
    for (zqgroupdata *child : list) {
        if (!child || child == group || child->parent())
            continue;
        if (m_devices) {
            const DeviceIteminfo *device = deviceByGroupId(child->m_id);
            if (!device || device->isOnline())
                child->m_offline = false;
        }
        insertNode(group, child);
        buildSubtree(child, fromImport);
        attachChannels(child, fromImport);
    }
}

void zqtreemodel::attachChannels(zqgroupdata *group, bool fromImport)
{
    if (!group)
        return;
    QList<zqchanneldata *> matching;
    if (m_buildingChannels) {
        matching = m_buildingChannels->take(group->m_id);
    } else {
        const QMap<quint64, zqchanneldata *> &source = fromImport ? m_pendingChannels : m_channels;
        for (zqchanneldata *channel : source)
            if (channel->m_groupId == group->m_id)
                matching << channel;
    }
    for (zqchanneldata *channel : qAsConst(matching)) {
        if (channel->parent())
            continue;
        insertNode(group, channel);
        if (fromImport)
            registerChannel(channel, true);
    }
}

void zqtreemodel::impModelData()
{
    buildGroupsFromRows(m_pendingGroups, false);
    buildTree(true);
    const int count = m_pendingDevices.size();
    // A small import logs in at once; a larger one waits for the list's staged logins.
    for (DeviceIteminfo *device : qAsConst(m_pendingDevices))
        if (!m_devices || !m_devices->insertDevice(device, count <= kImportLoginBurst))
            delete device;
    if (m_devices)
        m_devices->resetAndSort();
    m_pendingDevices.clear();
    for (zqchanneldata *channel : qAsConst(m_pendingChannels)) {
        DeviceIteminfo *device = channel->getDevItem();
        if (device && !device->m_channels.contains(channel))
            device->m_channels.append(channel);
    }
    clearImportMaps();
}
