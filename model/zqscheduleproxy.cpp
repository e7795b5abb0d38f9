#include "zqscheduleproxy.h"

zqScheduleProxy::zqScheduleProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool zqScheduleProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceRow < 2)
        return true;
    const QString name = sourceModel()->index(sourceRow, 1, sourceParent).data(Qt::DisplayRole).toString();
    return name.contains(filterRegExp());
}
