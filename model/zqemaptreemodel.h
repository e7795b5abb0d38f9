#pragma once

#include <QAbstractItemModel>

class zqEmap;

// The e-map tree: the maps under one root map (the root itself is not a row).
class zqemaptreemodel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit zqemaptreemodel(QObject *parent = nullptr);
    ~zqemaptreemodel() override;

    zqEmap *rootMap() const { return m_root; }
    // Takes ownership of the map; it goes under the parent map (the root when null).
    void addMap(zqEmap *map, zqEmap *parent = nullptr);
    zqEmap *getItem(const QModelIndex &index) const;
    QModelIndex indexOf(zqEmap *map) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    zqEmap *m_root = nullptr;
};
