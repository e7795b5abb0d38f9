#include "zqtreemodelproxy.h"

#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqnodefilter.h"
#include "zqtreemodel.h"

#include <QDateTime>

zqtreemodelproxy::zqtreemodelproxy(int mode, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_mode(mode)
    , m_pattern(filterRegExp())
{
    setDynamicSortFilter(true);
}

zqtreemodel *zqtreemodelproxy::treeModel() const { return qobject_cast<zqtreemodel *>(sourceModel()); }

zqitemdata *zqtreemodelproxy::sourceNode(int sourceRow, const QModelIndex &sourceParent) const
{
    zqtreemodel *tree = treeModel();
    return tree ? tree->getItem(tree->index(sourceRow, 0, sourceParent)) : nullptr;
}

void zqtreemodelproxy::setSourceModel(QAbstractItemModel *model)
{
    if (zqtreemodel *old = treeModel())
        disconnect(old, &zqtreemodel::sendrefreshmodelsig, this, &zqtreemodelproxy::update);
    QSortFilterProxyModel::setSourceModel(model);
    if (zqtreemodel *tree = treeModel())
        connect(tree, &zqtreemodel::sendrefreshmodelsig, this, &zqtreemodelproxy::update, Qt::UniqueConnection);
    // A cache of another model would answer for nodes it never saw.
    update();
}

void zqtreemodelproxy::setFilterType(int type)
{
    m_filterType = type;
    update();
}

// Every child is visited even after one was accepted, so that each has its cache entry.
bool zqtreemodelproxy::rebuild(const zqitemdata *node)
{
    if (g_loginMode == kCloudLoginMode && node->getType() == zqitemdata::RootNode
        && node->m_id == zqtreemodel::kDeviceRootId)
        return false;
    bool childAccepted = false;
    for (const zqitemdata *child : node->m_children)
        childAccepted |= rebuild(child);
    const bool accepted = childAccepted || node->filterAccept(m_pattern, m_filterType);
    m_cache.insert(node, accepted);
    return accepted;
}

void zqtreemodelproxy::update()
{
    const int previous = m_cache.size();
    m_cache.clear();
    if (zqtreemodel *tree = treeModel(); tree && tree->getTopNode()) {
        m_cache.reserve(previous);
        const zqnodefilterpass pass;
        rebuild(tree->getTopNode());
    }
    invalidateFilter();
}

bool zqtreemodelproxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const zqitemdata *node = sourceNode(sourceRow, sourceParent);
    if (!node)
        return false;
    const auto cached = m_cache.constFind(node);
    if (cached != m_cache.constEnd())
        return cached.value();
    // Added after the last rebuild: its own match until the next one.
    return node->filterAccept(m_pattern, m_filterType);
}

QVariant zqtreemodelproxy::data(const QModelIndex &index, int role) const
{
    if (m_mode == PlainGroupCaptions && index.isValid() && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        const zqtreemodel *tree = treeModel();
        const zqitemdata *node = tree ? tree->getItem(mapToSource(index)) : nullptr;
        if (node && node->getType() == zqitemdata::GroupNode)
            return role == Qt::DisplayRole ? QVariant(node->getName()) : QVariant(QString());
    }
    if (role == Qt::DecorationRole)
        return QSortFilterProxyModel::data(index, m_decorationRole);
    return QSortFilterProxyModel::data(index, role);
}

bool zqtreemodelproxy::treeLessThan(const QVariant &left, const QVariant &right)
{
    if (left.type() == QVariant::DateTime)
        return left.toDateTime() < right.toDateTime();
    return QString::compare(left.toString(), right.toString(), Qt::CaseSensitive) > 0;
}

bool zqtreemodelproxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return treeLessThan(sourceModel()->data(left, Qt::DisplayRole), sourceModel()->data(right, Qt::DisplayRole));
}
