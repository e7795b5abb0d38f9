#include "zqequipmentproxy.h"

#include "zqpinyin.h"

zqequipmentproxy::zqequipmentproxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

bool zqequipmentproxy::compareDottedNumbers(const QString &left, const QString &right, int section)
{
    for (int d = section;; ++d) {
        const int l = left.section(QLatin1Char('.'), d, d).toInt();
        const int r = right.section(QLatin1Char('.'), d, d).toInt();
        if (l != r || d >= 3)
            return l < r;
    }
}

bool zqequipmentproxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    switch (left.column()) {
    case 2:
        return compareInitialText(l.toString(), r.toString());
    case 3:
        return compareDottedNumbers(l.toString(), r.toString());
    case 4:
    case 5:
    case 6:
        return QString::compare(l.toString(), r.toString(), Qt::CaseSensitive) < 0;
    case 7: {
        const bool lOnline = left.data(kOnlineRole).toBool(), rOnline = right.data(kOnlineRole).toBool();
        if (lOnline != rOnline)
            return !lOnline;
        const bool lLogged = left.data(kLoggedRole).toBool(), rLogged = right.data(kLoggedRole).toBool();
        if (lLogged != rLogged)
            return !lLogged;
        return left.data(kStateOrderRole).toInt() < right.data(kStateOrderRole).toInt();
    }
    case 8:
        return left.data(kTypeOrderRole).toInt() < right.data(kTypeOrderRole).toInt();
    case 10:
    case 11:
        return l.toUInt() < r.toUInt();
    default:
        return false;
    }
}
