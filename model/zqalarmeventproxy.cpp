#include "zqalarmeventproxy.h"

#include "zqpinyin.h"

zqalarmeventproxy::zqalarmeventproxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

bool zqalarmeventproxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    for (int column = 1; column <= 4; ++column) {
        const QModelIndex index = sourceModel()->index(sourceRow, column, sourceParent);
        if (index.data(Qt::DisplayRole).toString().indexOf(filterRegExp()) != -1)
            return true;
    }
    return false;
}

bool zqalarmeventproxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant l = left.model() ? left.data(sortRole()) : QVariant();
    const QVariant r = right.model() ? right.data(sortRole()) : QVariant();
    if (!l.isValid() || !r.isValid())
        return l.toDouble() < r.toDouble();
    switch (int(l.type())) {
    case QMetaType::Int:
        return l.toInt() < r.toInt();
    case QMetaType::UInt:
        return l.toUInt() < r.toUInt();
    case QMetaType::LongLong:
        return l.toLongLong() < r.toLongLong();
    case QMetaType::ULongLong:
        return l.toULongLong() < r.toULongLong();
    case QMetaType::Double:
        return l.toDouble() < r.toDouble();
    case QMetaType::QChar:
        return l.toChar().unicode() < r.toChar().unicode();
    case QMetaType::Float:
        return l.toFloat() < r.toFloat();
    default:
        return compareInitialText(l.toString(), r.toString());
    }
}
