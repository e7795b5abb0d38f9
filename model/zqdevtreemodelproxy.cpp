#include "zqdevtreemodelproxy.h"

#include "deviceiteminfo.h"
#include "zqgroupdata.h"
#include "zqtreemodel.h"

zqdevtreemodelproxy::zqdevtreemodelproxy(int mode, QObject *parent)
    : zqtreemodelproxy(mode, parent)
{
}

void zqdevtreemodelproxy::setDeviceFilter(const QList<qint64> &deviceIds)
{
    m_deviceFilter = true;
    if (deviceIds != m_deviceIds)
        m_deviceIds = deviceIds;
    update();
}

bool zqdevtreemodelproxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_deviceFilter)
        return zqtreemodelproxy::filterAcceptsRow(sourceRow, sourceParent);
    zqtreemodel *tree = treeModel();
    const zqitemdata *node = tree ? tree->getItem(tree->index(sourceRow, 0, sourceParent)) : nullptr;
    if (!node)
        return false;
    if (const auto *group = dynamic_cast<const zqgroupdata *>(node)) {
        const DeviceIteminfo *device = group->getDevice();
        if (!m_deviceIds.contains(device ? device->m_id : 0) && group->getType() == zqitemdata::GroupNode
            && group->childCount() > 0 && group->childAt(0)->getType() == zqitemdata::ChannelNode)
            return false;
    }
    return zqtreemodelproxy::filterAcceptsRow(sourceRow, sourceParent);
}
