#include "zqparkingvehicleproxy.h"

zqParkingVehicleProxy::zqParkingVehicleProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void zqParkingVehicleProxy::setFilterValues(int firstRow, int endRow)
{
    m_first = firstRow;
    m_end = endRow;
    invalidateFilter();
}

bool zqParkingVehicleProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return sourceRow >= m_first && sourceRow < m_end;
}
