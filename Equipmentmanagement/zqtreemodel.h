#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QMap>

class zqchanneldata;
class zqEquipmentModel;
class zqgroupdata;
class zqitemdata;

// The application-wide device, group and channel tree over zqitemdata nodes under an invisible top root.
class zqtreemodel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit zqtreemodel(QObject *parent = nullptr);
    ~zqtreemodel() override;

    zqitemdata *rootItem() const { return m_root; }
    // The channel nodes of a device outside custom groups, in the tree's order.
    QList<zqchanneldata *> getDevChannels(quint64 deviceId) const;
    // Takes ownership of the node; it goes under the parent node (the top root when null).
    void appendItem(zqitemdata *item, zqitemdata *parent = nullptr);
    zqitemdata *getItem(const QModelIndex &index) const;
    int getItemType(const QModelIndex &index) const;
    QModelIndex indexOf(zqitemdata *item) const;
    void refresh();

    // Takes the loaded groups over and places each under its parent, or under the top root when its parent was
    // not loaded.
    void buildGroupNodes(const QMap<quint64, zqgroupdata *> &groups);
    // Takes the loaded channels over and places each under its group with its device from the device list; a
    // channel whose group is not in the tree is deleted.
    void buildChannelNodes(const QMap<quint64, zqchanneldata *> &channels, const zqEquipmentModel *devices);
    zqgroupdata *group(quint64 id) const { return m_groups.value(id); }
    const QMap<quint64, zqchanneldata *> &channels() const { return m_channels; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void SendExpandPreviewSig();
    void refreshSig();

private:
    zqitemdata *m_root = nullptr;
    QHash<quint64, zqgroupdata *> m_groups;
    QMap<quint64, zqchanneldata *> m_channels;
};
