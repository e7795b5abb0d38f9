#pragma once

#include <QSortFilterProxyModel>

// The device table's ordering, column by column: names by pinyin initial, addresses by number, states
// and counts by their roles.
class zqequipmentproxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit zqequipmentproxy(QObject *parent = nullptr);

    // Sections split at "." compared as numbers, up to four of them.
    static bool compareDottedNumbers(const QString &left, const QString &right, int section = 0);

    static constexpr int kOnlineRole = 257;
    static constexpr int kLoggedRole = 262;
    static constexpr int kStateOrderRole = 263;
    static constexpr int kTypeOrderRole = 271;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
