#pragma once

#include <QSortFilterProxyModel>

// One page of the parking vehicle list: the source rows from the first row up to, not including, the end.
class zqParkingVehicleProxy : public QSortFilterProxyModel
{
public:
    explicit zqParkingVehicleProxy(QObject *parent = nullptr);

    void setFilterValues(int firstRow, int endRow);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_first = 0;
    int m_end = 0;
};
