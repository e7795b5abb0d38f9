#include "zqemaptreeproxy.h"

#include "zqemap.h"
#include "zqemaptreemodel.h"
#include "zqtreemodelproxy.h"

#include <QDebug>

zqemaptreeproxy::zqemaptreeproxy(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_pattern(filterRegExp())
{
    setDynamicSortFilter(true);
}

zqemaptreemodel *zqemaptreeproxy::mapModel() const { return qobject_cast<zqemaptreemodel *>(sourceModel()); }

bool zqemaptreeproxy::updateCompare(zqEmap *node)
{
    bool childMatched = false;
    for (int i = 0; i < node->childCount(); ++i)
        childMatched |= updateCompare(node->childAt(i));
    if (childMatched) {
        m_cache.insert(node, true);
        qDebug() << "111" << "zqemaptreeproxy::updateCompare" << 47 << node << true << node->getName();
        return true;
    }
    const bool result = node->matchFilter(m_pattern, m_filterType);
    qDebug() << "000" << "zqemaptreeproxy::updateCompare" << 52 << node << result << node->getName();
    m_cache.insert(node, result);
    return result;
}

void zqemaptreeproxy::rebuild()
{
    m_cache.clear();
    if (zqemaptreemodel *model = mapModel())
        updateCompare(model->rootMap());
    invalidateFilter();
}

void zqemaptreeproxy::setFilterType(int type)
{
    m_filterType = type;
    rebuild();
}

void zqemaptreeproxy::update() { rebuild(); }

bool zqemaptreeproxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    zqemaptreemodel *model = mapModel();
    const zqEmap *node = model ? model->getItem(model->index(sourceRow, 0, sourceParent)) : nullptr;
    if (!node)
        return false;
    const auto cached = m_cache.constFind(node);
    if (cached != m_cache.constEnd())
        return cached.value();
    return node->matchFilter(m_pattern, m_filterType);
}

bool zqemaptreeproxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return zqtreemodelproxy::treeLessThan(left.data(Qt::DisplayRole), right.data(Qt::DisplayRole));
}
