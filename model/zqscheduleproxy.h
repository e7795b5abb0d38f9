#pragma once

#include <QSortFilterProxyModel>

// Name filter over the schedule model that always keeps the two built-in schedules.
class zqScheduleProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit zqScheduleProxy(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
