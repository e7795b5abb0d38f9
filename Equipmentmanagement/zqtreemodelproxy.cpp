#include "zqtreemodelproxy.h"

#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqnodefilter.h"
#include "zqtreemodel.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <utility>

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
    m_cache.emplace_back(node, accepted);
    return accepted;
}

// How many row insertions or removals the views would see: runs of children whose acceptance changed,
// below parents that are shown before and after. A node the last rebuild did not see counts as a change.
const bool *zqtreemodelproxy::cached(const AcceptCache &cache, const zqitemdata *node)
{
    const auto it = std::lower_bound(cache.cbegin(), cache.cend(), node,
                                     [](const auto &entry, const zqitemdata *key) {
                                         return std::less<const zqitemdata *>()(entry.first, key);
                                     });
    return it != cache.cend() && it->first == node ? &it->second : nullptr;
}

int zqtreemodelproxy::changedRuns(const zqitemdata *node, const AcceptCache &before) const
{
    int runs = 0;
    int lastChange = 0;
    for (const zqitemdata *child : node->m_children) {
        const bool *found = cached(m_cache, child);
        const bool now = found && *found;
        const bool *was = cached(before, child);
        const int change = !was ? 2 : *was == now ? 0 : now ? 1 : -1;
        if (change != 0 && (change == 2 || change != lastChange))
            ++runs;
        lastChange = change;
        if (change == 0 && now)
            runs += changedRuns(child, before);
    }
    return runs;
}

void zqtreemodelproxy::update()
{
    AcceptCache before;
    before.swap(m_cache);
    zqtreemodel *tree = treeModel();
    if (tree && tree->getTopNode()) {
        m_cache.reserve(before.size());
        const zqnodefilterpass pass;
        rebuild(tree->getTopNode());
        std::sort(m_cache.begin(), m_cache.end(),
                  [](const auto &a, const auto &b) { return std::less<const zqitemdata *>()(a.first, b.first); });
    }
    const int runs = tree && tree->getTopNode() && !before.empty() ? changedRuns(tree->getTopNode(), before) : -1;
    const bool criteriaChanged = std::exchange(m_criteriaChanged, false);
    if (runs == 0 && !criteriaChanged)
        return;
    // Each insertion or removal walks every persistent index of the views (their expanded rows); past a few
    // dozen, one layout change is far cheaper (clearing a search over thousands of rows took a second).
    if (!criteriaChanged && runs > 0 && runs <= kRowOperationLimit)
        invalidateFilter();
    else
        invalidate();
}

bool zqtreemodelproxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const zqitemdata *node = sourceNode(sourceRow, sourceParent);
    if (!node)
        return false;
    if (const bool *accepted = cached(m_cache, node))
        return *accepted;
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
