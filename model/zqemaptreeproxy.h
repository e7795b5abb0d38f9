#pragma once

#include <QHash>
#include <QRegExp>
#include <QSortFilterProxyModel>

class zqEmap;
class zqemaptreemodel;

// Name filter over the e-map tree that keeps the ancestors of every match, through a match cache rebuilt
// on request.
class zqemaptreeproxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit zqemaptreeproxy(QObject *parent = nullptr);

    void setSearchRegExp(const QRegExp &pattern) { m_pattern = pattern; }
    void setFilterType(int type);
    void update();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool updateCompare(zqEmap *node);
    void rebuild();
    zqemaptreemodel *mapModel() const;

    QRegExp m_pattern;
    int m_filterType = 0;
    QHash<const zqEmap *, bool> m_cache;
};
