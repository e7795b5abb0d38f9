#include "zqtreemodel.h"

#include "zqchanneldata.h"
#include "zqequipmentmodel.h"
#include "zqgroupdata.h"
#include "zqitemdata.h"

zqtreemodel::zqtreemodel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(new zqitemdata(zqitemdata::TopRoot))
{
}

zqtreemodel::~zqtreemodel() { delete m_root; }

void zqtreemodel::appendItem(zqitemdata *item, zqitemdata *parent)
{
    zqitemdata *owner = parent ? parent : m_root;
    const QModelIndex ownerIndex = owner == m_root ? QModelIndex() : indexOf(owner);
    const int row = owner->children().size();
    beginInsertRows(ownerIndex, row, row);
    owner->appendChild(item);
    endInsertRows();
}

zqitemdata *zqtreemodel::getItem(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<zqitemdata *>(index.internalPointer()) : nullptr;
}

int zqtreemodel::getItemType(const QModelIndex &index) const
{
    const zqitemdata *item = getItem(index);
    return item ? item->kind() : zqitemdata::TopRoot;
}

QModelIndex zqtreemodel::indexOf(zqitemdata *item) const
{
    if (!item || item == m_root)
        return QModelIndex();
    return createIndex(item->row(), 0, item);
}

QList<zqchanneldata *> zqtreemodel::getDevChannels(quint64 deviceId) const
{
    QList<zqchanneldata *> channels;
    QList<zqitemdata *> pending{m_root};
    while (!pending.isEmpty()) {
        zqitemdata *node = pending.takeLast();
        if (node->kind() == zqitemdata::ChannelNode) {
            auto *channel = static_cast<zqchanneldata *>(node);
            if (channel->deviceId == deviceId && !channel->isInCustomGroup())
                channels << channel;
            continue;
        }
        if (node->kind() == zqitemdata::CustomGroupRoot)
            continue;
        // Children pushed last to first so that they come off in the tree's order.
        const QList<zqitemdata *> &children = node->children();
        for (int i = children.size() - 1; i >= 0; --i)
            pending << children.at(i);
    }
    return channels;
}

void zqtreemodel::refresh()
{
    beginResetModel();
    endResetModel();
    emit refreshSig();
}

QModelIndex zqtreemodel::index(int row, int column, const QModelIndex &parent) const
{
    const zqitemdata *owner = parent.isValid() ? getItem(parent) : m_root;
    if (column != 0 || row < 0 || row >= owner->children().size())
        return QModelIndex();
    return createIndex(row, column, owner->children().at(row));
}

QModelIndex zqtreemodel::parent(const QModelIndex &child) const
{
    const zqitemdata *item = getItem(child);
    if (!item || !item->parentItem() || item->parentItem() == m_root)
        return QModelIndex();
    return createIndex(item->parentItem()->row(), 0, item->parentItem());
}

int zqtreemodel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const zqitemdata *owner = parent.isValid() ? getItem(parent) : m_root;
    return owner->children().size();
}

int zqtreemodel::columnCount(const QModelIndex &) const { return 1; }

QVariant zqtreemodel::data(const QModelIndex &index, int role) const
{
    const zqitemdata *item = getItem(index);
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return item->name();
    return item->roleData(role);
}

void zqtreemodel::buildGroupNodes(const QMap<quint64, zqgroupdata *> &groups)
{
    QList<zqgroupdata *> pending = groups.values();
    // A parent is placed before its children, whatever the order of the ids.
    while (!pending.isEmpty()) {
        const int before = pending.size();
        for (auto it = pending.begin(); it != pending.end();) {
            zqgroupdata *group = *it;
            const bool parentLoaded = group->parentId != group->id && groups.contains(group->parentId);
            zqgroupdata *parent = parentLoaded ? m_groups.value(group->parentId) : nullptr;
            if (parentLoaded && !parent) {
                ++it;
                continue;
            }
            appendItem(group, parent);
            m_groups.insert(group->id, group);
            it = pending.erase(it);
        }
        // The rest form a loop of parents; they go under the top root.
        if (pending.size() == before) {
            for (zqgroupdata *group : qAsConst(pending)) {
                appendItem(group, nullptr);
                m_groups.insert(group->id, group);
            }
            pending.clear();
        }
    }
}

void zqtreemodel::buildChannelNodes(const QMap<quint64, zqchanneldata *> &channels, const zqEquipmentModel *devices)
{
    for (zqchanneldata *channel : channels) {
        zqgroupdata *group = m_groups.value(channel->groupId);
        if (!group) {
            delete channel;
            continue;
        }
        channel->setDevItem(devices ? devices->findDevById(channel->deviceId) : nullptr);
        appendItem(channel, group);
        m_channels.insert(channel->id, channel);
    }
}
