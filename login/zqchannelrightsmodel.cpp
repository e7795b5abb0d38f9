#include "zqchannelrightsmodel.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqchannelrighttable.h"
#include "zqcuruserright.h"
#include "zqlanguagetable.h"

#include <QDebug>
#include <QSet>

#include <algorithm>

namespace {
const int kNumberText = 154;
const int kDeviceText = 480;
const int kChannelText = 479;
const int kRightTexts[zqchannelrightsmodel::kRightColumnCount] = {846, 669, 30, 204, 2173, 73, 1040, 849};
const int kSwitchType = 7;
const int kSpeakerTypes[] = {10, 1000};
const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

QList<zqchanneldata *> treeChannels()
{
    const zqCurUserRight::TreeLookup *lookup = zqCurUserRight::getTreeLookup();
    return lookup ? lookup->ownChannels() : QList<zqchanneldata *>();
}

quint64 deviceOf(const zqchanneldata *channel)
{
    const DeviceIteminfo *device = channel->getDevItem();
    return device ? quint64(device->m_id) : channel->m_deviceId;
}

DeviceIteminfo *findDevice(quint64 id)
{
    for (DeviceIteminfo *device : zqchannelrightsmodel::allDevices()) {
        if (quint64(device->m_id) == id)
            return device;
    }
    return nullptr;
}
} // namespace

zqchannelrightsmodel::zqchannelrightsmodel(quint64 rightId, QObject *parent)
    : QAbstractTableModel(parent)
{
    m_headers << getLangText(kNumberText) << getLangText(kDeviceText) << getLangText(kChannelText);
    for (int text : kRightTexts)
        m_headers << getLangText(text);
    if (rightId != 0) {
        for (const zqChannelRight &record : zqChannelRightTable().queryByRightForModel(rightId)) {
            const DeviceIteminfo *device = findDevice(record.deviceId);
            if (!device || device->isCloudDevice())
                continue;
            qInfo() << "dev hide devid:" << record.deviceId << "rightID:" << rightId;
            addRecord(record);
        }
    } else {
        for (const DeviceIteminfo *device : allDevices()) {
            if (device->isCloudDevice())
                continue;
            for (const zqchanneldata *channel : deviceChannels(quint64(device->m_id))) {
                zqChannelRight record;
                record.groupChannelId = qint64(channel->m_id);
                record.deviceId = quint64(device->m_id);
                record.rightId = 0;
                addRecord(record);
            }
        }
    }
    updateDevLogin(QList<DeviceIteminfo *>(), false);
}

zqchannelrightsmodel::~zqchannelrightsmodel() { qDeleteAll(m_records); }

QList<DeviceIteminfo *> zqchannelrightsmodel::allDevices()
{
    QList<DeviceIteminfo *> devices;
    QSet<DeviceIteminfo *> seen;
    for (const zqchanneldata *channel : treeChannels()) {
        DeviceIteminfo *device = channel->getDevItem();
        if (device && !seen.contains(device)) {
            seen.insert(device);
            devices << device;
        }
    }
    std::sort(devices.begin(), devices.end(),
              [](const DeviceIteminfo *a, const DeviceIteminfo *b) { return a->m_id < b->m_id; });
    return devices;
}

QList<zqchanneldata *> zqchannelrightsmodel::deviceChannels(quint64 deviceId)
{
    QList<zqchanneldata *> channels;
    for (zqchanneldata *channel : treeChannels()) {
        if (!channel->isInCustomGroup() && deviceOf(channel) == deviceId)
            channels << channel;
    }
    return channels;
}

bool zqchannelrightsmodel::isEligible(const DeviceIteminfo *device)
{
    if (!device || device->isCloudDevice() || device->m_devType == kSwitchType)
        return false;
    return std::find(std::begin(kSpeakerTypes), std::end(kSpeakerTypes), device->m_devType) == std::end(kSpeakerTypes);
}

void zqchannelrightsmodel::addRecord(const zqChannelRight &record)
{
    // One record per channel: a later row of the same channel replaces the earlier one.
    if (zqChannelRight *kept = m_byChannel.value(record.groupChannelId)) {
        *kept = record;
        return;
    }
    auto *made = new zqChannelRight(record);
    m_records << made;
    m_byDevice[made->deviceId] << made;
    m_byChannel.insert(made->groupChannelId, made);
}

const zqChannelRight *zqchannelrightsmodel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

void zqchannelrightsmodel::showDevices(const QList<DeviceIteminfo *> &devices)
{
    beginResetModel();
    m_rows.clear();
    m_channelView = false;
    m_channelDevice = 0;
    for (const DeviceIteminfo *device : devices) {
        if (!isEligible(device))
            continue;
        const QList<zqChannelRight *> records = m_byDevice.value(quint64(device->m_id));
        if (records.isEmpty())
            continue;
        zqChannelRight row;
        row.deviceId = quint64(device->m_id);
        row.deviceName = device->m_name;
        for (const zqChannelRight *record : records)
            row.rights |= record->rights;
        m_rows << row;
    }
    endResetModel();
}

void zqchannelrightsmodel::showChannels(const DeviceIteminfo *device)
{
    beginResetModel();
    m_rows.clear();
    m_channelView = true;
    m_channelDevice = quint64(device->m_id);
    const QList<zqchanneldata *> channels = deviceChannels(m_channelDevice);
    for (const zqChannelRight *record : m_byDevice.value(m_channelDevice)) {
        const auto node = std::find_if(channels.cbegin(), channels.cend(), [record](const zqchanneldata *channel) {
            return qint64(channel->m_id) == record->groupChannelId;
        });
        if (node == channels.cend())
            continue;
        zqChannelRight row(*record);
        row.deviceName = device->m_name;
        row.channelName = (*node)->getName();
        m_rows << row;
    }
    endResetModel();
}

void zqchannelrightsmodel::updateDevLogin(const QList<DeviceIteminfo *> &devices, bool brecv)
{
    showDevices(brecv ? devices : allDevices());
}

void zqchannelrightsmodel::updateDevChannel(const QList<zqchanneldata *> &channels)
{
    if (channels.isEmpty()) {
        showDevices(allDevices());
        return;
    }
    if (const DeviceIteminfo *device = channels.first()->getDevItem())
        showChannels(device);
}

void zqchannelrightsmodel::refreshRightConfig()
{
    const DeviceIteminfo *device = m_channelView ? findDevice(m_channelDevice) : nullptr;
    if (device)
        showChannels(device);
    else
        showDevices(allDevices());
}

void zqchannelrightsmodel::saveRightConfig()
{
    for (const zqChannelRight &row : qAsConst(m_rows)) {
        if (m_channelView) {
            if (zqChannelRight *record = m_byChannel.value(row.groupChannelId))
                record->rights = row.rights;
        } else {
            for (zqChannelRight *record : m_byDevice.value(row.deviceId))
                record->rights = row.rights;
        }
    }
}

void zqchannelrightsmodel::onRightRowChange(int row, bool state)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].rights = state ? zqChannelRight::kAllRights : 0;
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void zqchannelrightsmodel::onRightColChange(int column, bool state)
{
    if (column < kFirstRightColumn || column >= kColumnCount)
        return;
    beginResetModel();
    for (zqChannelRight &row : m_rows)
        row.setBit(column - kFirstRightColumn, state);
    endResetModel();
}

void zqchannelrightsmodel::setAllRows(quint64 rights)
{
    beginResetModel();
    for (zqChannelRight &row : m_rows)
        row.rights = rights;
    endResetModel();
}

void zqchannelrightsmodel::onRightAllOn() { setAllRows(zqChannelRight::kAllRights); }

void zqchannelrightsmodel::onRightAllOff() { setAllRows(0); }

QList<qint64> zqchannelrightsmodel::addDeviceToRight(quint64 rightId, quint64 deviceId)
{
    QList<qint64> added;
    if (!m_byDevice.value(deviceId).isEmpty())
        return added;
    const DeviceIteminfo *device = findDevice(deviceId);
    if (!device)
        return added;
    for (const zqchanneldata *channel : deviceChannels(deviceId)) {
        zqChannelRight record;
        record.groupChannelId = qint64(channel->m_id);
        record.deviceId = deviceId;
        record.rightId = rightId;
        addRecord(record);
        added << record.groupChannelId;
    }
    showDevices(allDevices());
    return added;
}

QMap<qint64, zqChannelRight> zqchannelrightsmodel::collectForSave(quint64 rightId) const
{
    QMap<qint64, zqChannelRight> copies;
    for (const zqChannelRight *record : m_records) {
        zqChannelRight copy(*record);
        copy.rightId = rightId;
        copies.insert(copy.groupChannelId, copy);
    }
    return copies;
}

bool zqchannelrightsmodel::isDevInRight(quint64 rightId, quint64 deviceId) const
{
    const QList<zqChannelRight *> records = m_byDevice.value(deviceId);
    qDebug() << "dev hide isDevInRights devid:" << deviceId << "rightID:" << rightId << "size:" << records.size();
    for (const zqChannelRight *record : records) {
        if (record->rightId == rightId) {
            qDebug() << "in right";
            return true;
        }
    }
    return false;
}

int zqchannelrightsmodel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int zqchannelrightsmodel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant zqchannelrightsmodel::data(const QModelIndex &index, int role) const
{
    const zqChannelRight *row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::TextAlignmentRole:
        return kCentred;
    case Qt::DisplayRole:
        if (column == 0)
            return index.row() + 1;
        if (column == 1)
            return row->deviceName;
        if (column == kChannelNameColumn)
            return row->channelName;
        return QVariant();
    case Qt::EditRole:
        if (column >= kFirstRightColumn && column < kColumnCount)
            return row->hasBit(column - kFirstRightColumn);
        return QVariant();
    default:
        return QVariant();
    }
}

bool zqchannelrightsmodel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role)
    if (!index.isValid() || index.row() >= m_rows.size())
        return true;
    const int column = index.column();
    if (value.isValid() && column >= kFirstRightColumn && column < kColumnCount)
        m_rows[index.row()].setBit(column - kFirstRightColumn, value.toBool());
    emit dataChanged(index, index);
    return true;
}

QVariant zqchannelrightsmodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}

Qt::ItemFlags zqchannelrightsmodel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
