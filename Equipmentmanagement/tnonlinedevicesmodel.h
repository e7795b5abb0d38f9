#pragma once

#include "zqtablemodel.h"

// The devices the LAN search found, one row each.
class TNOnlineDevicesModel : public zqtablemodel
{
    Q_OBJECT
public:
    explicit TNOnlineDevicesModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
