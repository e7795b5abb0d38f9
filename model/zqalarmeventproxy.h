#pragma once

#include <QSortFilterProxyModel>

// Alarm lists: text filter over columns 1 to 4; Chinese text sorts by the pinyin initial of its first
// character.
class zqalarmeventproxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit zqalarmeventproxy(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
