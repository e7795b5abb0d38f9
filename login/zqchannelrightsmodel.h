#pragma once

#include "zqchannelright.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

class DeviceIteminfo;
class zqchanneldata;

// The channel rights of one rights group as a grid: one row per device (a device row stands for all its
// channels) or one row per channel of one device. Row edits reach the per-channel records only through
// saveRightConfig; rebuilding a view drops edits not saved.
class zqchannelrightsmodel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kFirstRightColumn = 3;
    static constexpr int kRightColumnCount = 8;
    static constexpr int kColumnCount = kFirstRightColumn + kRightColumnCount;
    static constexpr int kChannelNameColumn = 2;

    // Group 0 is a group not saved yet: every eligible channel, without rights.
    explicit zqchannelrightsmodel(quint64 rightId, QObject *parent = nullptr);
    ~zqchannelrightsmodel() override;

    bool isChannelView() const { return m_channelView; }
    QList<qint64> addDeviceToRight(quint64 rightId, quint64 deviceId);
    // Copies of every per-channel record, each under the given group.
    QMap<qint64, zqChannelRight> collectForSave(quint64 rightId) const;
    bool isDevInRight(quint64 rightId, quint64 deviceId) const;
    // The row's record; null out of range.
    const zqChannelRight *rowAt(int row) const;

    // Every device of the tree, by ascending id, and the channels of one outside custom groups.
    static QList<DeviceIteminfo *> allDevices();
    static QList<zqchanneldata *> deviceChannels(quint64 deviceId);
    // Switches, speakers and cloud devices have no channel rights here.
    static bool isEligible(const DeviceIteminfo *device);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void updateDevLogin(const QList<DeviceIteminfo *> &devices, bool brecv);
    void updateDevChannel(const QList<zqchanneldata *> &channels);
    void refreshRightConfig();
    void saveRightConfig();
    void onRightRowChange(int row, bool state);
    void onRightColChange(int column, bool state);
    void onRightAllOn();
    void onRightAllOff();

private:
    void addRecord(const zqChannelRight &record);
    void showDevices(const QList<DeviceIteminfo *> &devices);
    void showChannels(const DeviceIteminfo *device);
    void setAllRows(quint64 rights);

    QStringList m_headers;
    QList<zqChannelRight *> m_records;                     // owned, in the order loaded
    QMap<quint64, QList<zqChannelRight *>> m_byDevice;     // by device id, in the order loaded
    QHash<qint64, zqChannelRight *> m_byChannel;           // by group channel id
    QList<zqChannelRight> m_rows;
    bool m_channelView = false;
    quint64 m_channelDevice = 0;
};
