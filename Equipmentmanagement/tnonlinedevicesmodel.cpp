#include "tnonlinedevicesmodel.h"

TNOnlineDevicesModel::TNOnlineDevicesModel(QObject *parent)
    : zqtablemodel(parent)
{
}

// No search has filled it yet.
int TNOnlineDevicesModel::rowCount(const QModelIndex &) const { return 0; }
int TNOnlineDevicesModel::columnCount(const QModelIndex &) const { return 0; }
QVariant TNOnlineDevicesModel::data(const QModelIndex &, int) const { return QVariant(); }
