#include "zqtreemodelproxy.h"

#include "zqgroupdata.h"
#include "zqtreemodel.h"

#include <QDateTime>

zqtreemodelproxy::zqtreemodelproxy(int mode, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_mode(mode)
{
    setDynamicSortFilter(true);
}

zqtreemodel *zqtreemodelproxy::treeModel() const { return qobject_cast<zqtreemodel *>(sourceModel()); }

void zqtreemodelproxy::setSourceModel(QAbstractItemModel *model)
{
    if (zqtreemodel *old = treeModel())
        disconnect(old, &zqtreemodel::sendrefreshmodelsig, this, &zqtreemodelproxy::update);
    QSortFilterProxyModel::setSourceModel(model);
    if (zqtreemodel *tree = treeModel())
        connect(tree, &zqtreemodel::sendrefreshmodelsig, this, &zqtreemodelproxy::update);
}

void zqtreemodelproxy::setFilterType(int type)
{
    m_filterType = type;
    update();
}

bool zqtreemodelproxy::updateCompare(const zqitemdata *node)
{
    bool childMatched = false;
    for (const zqitemdata *child : node->m_children)
        childMatched |= updateCompare(child);
    const bool result = childMatched || node->filterAccept(m_pattern, m_filterType);
    m_cache.insert(node, result);
    return result;
}

void zqtreemodelproxy::update()
{
    m_cache.clear();
    if (zqtreemodel *tree = treeModel())
        updateCompare(tree->getTopNode());
    invalidateFilter();
}

bool zqtreemodelproxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    zqtreemodel *tree = treeModel();
    if (!tree)
        return false;
    const zqitemdata *node = tree->getItem(tree->index(sourceRow, 0, sourceParent));
    if (!node)
        return false;
    const auto cached = m_cache.constFind(node);
    if (cached != m_cache.constEnd())
        return cached.value();
    return node->filterAccept(m_pattern, m_filterType);
}

QVariant zqtreemodelproxy::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && m_iconRole != Qt::DecorationRole)
        return QSortFilterProxyModel::data(index, m_iconRole);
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
