#include "zqemaptreemodel.h"

#include "zqemap.h"

zqemaptreemodel::zqemaptreemodel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(new zqEmap)
{
}

zqemaptreemodel::~zqemaptreemodel() { delete m_root; }

void zqemaptreemodel::addMap(zqEmap *map, zqEmap *parent)
{
    zqEmap *owner = parent ? parent : m_root;
    const int row = owner->childCount();
    beginInsertRows(indexOf(owner), row, row);
    owner->addChild(map);
    endInsertRows();
}

zqEmap *zqemaptreemodel::getItem(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<zqEmap *>(index.internalPointer()) : nullptr;
}

QModelIndex zqemaptreemodel::indexOf(zqEmap *map) const
{
    if (!map || map == m_root)
        return QModelIndex();
    return createIndex(map->row(), 0, map);
}

QModelIndex zqemaptreemodel::index(int row, int column, const QModelIndex &parent) const
{
    const zqEmap *owner = parent.isValid() ? getItem(parent) : m_root;
    if (column != 0 || row < 0 || row >= owner->childCount())
        return QModelIndex();
    return createIndex(row, column, owner->childAt(row));
}

QModelIndex zqemaptreemodel::parent(const QModelIndex &child) const
{
    const zqEmap *map = getItem(child);
    if (!map || !map->parentMap() || map->parentMap() == m_root)
        return QModelIndex();
    return createIndex(map->parentMap()->row(), 0, map->parentMap());
}

int zqemaptreemodel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const zqEmap *owner = parent.isValid() ? getItem(parent) : m_root;
    return owner->childCount();
}

int zqemaptreemodel::columnCount(const QModelIndex &) const { return 1; }

QVariant zqemaptreemodel::data(const QModelIndex &index, int role) const
{
    const zqEmap *map = getItem(index);
    if (!map || role != Qt::DisplayRole)
        return QVariant();
    return map->getName();
}
