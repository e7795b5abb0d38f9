#include "zqdevtreemodelproxy.h"

#include "zqgroupdata.h"

zqdevtreemodelproxy::zqdevtreemodelproxy(int mode, QObject *parent)
    : zqtreemodelproxy(mode, parent)
{
}

void zqdevtreemodelproxy::setAllowedGroups(const QList<quint64> &groupIds)
{
    m_restricted = true;
    m_allowedGroups = groupIds;
    filterCriteriaChanged();
    update();
}

bool zqdevtreemodelproxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_restricted)
        return zqtreemodelproxy::filterAcceptsRow(sourceRow, sourceParent);
    const zqitemdata *node = sourceNode(sourceRow, sourceParent);
    if (!node)
        return false;
    const auto *group = qobject_cast<const zqgroupdata *>(node);
    // A group whose first child is a channel is a device's group.
    if (group && !m_allowedGroups.contains(group->m_id) && group->getType() == zqitemdata::GroupNode
        && group->childCount() > 0 && group->childAt(0)->getType() == zqitemdata::ChannelNode)
        return false;
    return zqtreemodelproxy::filterAcceptsRow(sourceRow, sourceParent);
}
