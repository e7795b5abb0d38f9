#pragma once

#include <QHash>
#include <QRegExp>
#include <QSortFilterProxyModel>

#include <utility>
#include <vector>

class zqitemdata;
class zqtreemodel;

// Filter proxy over the device tree, one per page: a row stays when its node or one of its descendants
// passes the page's view type and search text, answered from an acceptance cache that update rebuilds
// in one walk.
class zqtreemodelproxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // Display modes: plain group captions, or the model's captions and tooltips.
    enum DisplayMode { PlainGroupCaptions = 0, ModelCaptions = 1 };

    zqtreemodelproxy(int mode, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    // Rebuilds the cache at once.
    void setFilterType(int type);
    int filterType() const { return m_filterType; }
    // Stores the pattern only; update applies it.
    void setSearchRegExp(const QRegExp &pattern) { m_pattern = pattern; }
    QRegExp searchRegExp() const { return m_pattern; }
    // The model role answered for Qt::DecorationRole.
    void setDecorationRole(int role) { m_decorationRole = role; }
    int decorationRole() const { return m_decorationRole; }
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
    // A subclass whose own criteria changed: the next update refilters even when the cache stays the same.
    void filterCriteriaChanged() { m_criteriaChanged = true; }
    // The node of a source row; null when there is none.
    zqitemdata *sourceNode(int sourceRow, const QModelIndex &sourceParent) const;

private:
    static constexpr int kRowOperationLimit = 32;

    bool rebuild(const zqitemdata *node);
    int changedRuns(const zqitemdata *node, const std::vector<std::pair<const zqitemdata *, bool>> &before) const;

    int m_mode;
    int m_filterType = 2;
    int m_decorationRole = Qt::DecorationRole;
    QRegExp m_pattern;
    // Acceptance per node, sorted by node address: one allocation per rebuild instead of one per node.
    using AcceptCache = std::vector<std::pair<const zqitemdata *, bool>>;
    static const bool *cached(const AcceptCache &cache, const zqitemdata *node);
    AcceptCache m_cache;
    bool m_criteriaChanged = false;
};
