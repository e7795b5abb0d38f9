#pragma once

#include <QHash>
#include <QRegExp>
#include <QSortFilterProxyModel>

class zqitemdata;
class zqtreemodel;

// Filter proxy over the device tree: a row stays when its node or one of its descendants matches the
// search pattern under the filter type, through a match cache rebuilt from the root.
class zqtreemodelproxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    zqtreemodelproxy(int mode, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    void setFilterType(int type);
    int filterType() const { return m_filterType; }
    // Stores the pattern only; update applies it.
    void setSearchRegExp(const QRegExp &pattern) { m_pattern = pattern; }
    QRegExp searchRegExp() const { return m_pattern; }
    void setIconRole(int role) { m_iconRole = role; }
    int iconRole() const { return m_iconRole; }
    void setSourceModel(QAbstractItemModel *model) override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The ordering shared by the tree proxies: times by time, texts in descending order.
    static bool treeLessThan(const QVariant &left, const QVariant &right);

public slots:
    void update();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    zqtreemodel *treeModel() const;

private:
    bool updateCompare(const zqitemdata *node);

    int m_mode;
    int m_filterType = 0;
    int m_iconRole = Qt::DecorationRole;
    QRegExp m_pattern;
    QHash<const zqitemdata *, bool> m_cache;
};
