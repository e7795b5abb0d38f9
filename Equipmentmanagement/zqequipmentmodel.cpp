#include "zqequipmentmodel.h"

#include <algorithm>

#include "devbase.h"
#include "zqdevwrap.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqgroupdata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqlanguagetable.h"

#include <QAbstractProxyModel>
#include <QJsonObject>
#include <QTimer>

namespace {
constexpr int kRetryMs = 100;
constexpr int kAlignCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kUserCheckable = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
constexpr int kPlain = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
constexpr int kFlagAddressFilter = 6;
constexpr int kFlagConnectionTitle = 118;
constexpr int kPoeSwitch = 7;
constexpr int kLoginStateDoubleAuth = 20;

const int kHeaderTexts[zqEquipmentModel::ColumnCount] = {0, 154, 480, 3661, 695, 696, 832, 265, 2912, 0, 708,
                                                          751, 563, 4172, 760};
constexpr int kTextConnectionTitle = 2772;

QString md5Hex(const QString &text) { return DeviceIteminfo::toMd5Hex(text); }


// The key a connection-type 11 device is compared by: its lower-case address or ID, port and user.
QString routedKey(const DeviceIteminfo &device)
{
    return md5Hex(device.getIpOrId().toLower() + QString::number(device.m_port) + device.m_user);
}
} // namespace

zqEquipmentModel::zqEquipmentModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_loginTimer(new QTimer(this))
    , m_retry(new QTimer(this))
{
    m_loginStartTimer = new QTimer(this);
    m_loginStartTimer->setInterval(0);
    connect(m_loginStartTimer, &QTimer::timeout, this, &zqEquipmentModel::startNextLogin);
    for (int column = 0; column < ColumnCount; ++column) {
        if (kHeaderTexts[column] == 0)
            m_headers << tr(" ");
        else if (column == ColPort && customerFlag(kFlagConnectionTitle))
            m_headers << getLangText(kTextConnectionTitle);
        else
            m_headers << getLangText(kHeaderTexts[column]);
    }
    m_loginTimer->setInterval(kLoginTickMs);
    connect(m_loginTimer, &QTimer::timeout, this, &zqEquipmentModel::loginDevice);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &zqEquipmentModel::retryPostponed);
    connect(this, &zqEquipmentModel::CompleteQueryDevInfo, this, &zqEquipmentModel::retryPostponed);
}

zqEquipmentModel::~zqEquipmentModel()
{
    // A device still in a parameter call at exit is left to the process end rather than freed under it.
    for (DeviceIteminfo *device : qAsConst(m_allDevices))
        if (!hasRunningTask(device))
            delete device;
    for (DeviceIteminfo *device : qAsConst(m_releasing))
        if (!hasRunningTask(device))
            delete device;
    for (const zqDeviceAddEntry &entry : qAsConst(m_addBatch)) {
        delete entry.deviceGroup;
        qDeleteAll(entry.channels);
        delete entry.device;
    }
}

bool zqEquipmentModel::customerFlag(int n) { return zqClientConfig::customerFlagSet(n); }

void zqEquipmentModel::showPopup(int textId) { zqclientmsgpopup::getInstance()->showMessage(getLangText(textId)); }

int zqEquipmentModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_tableDevices.size();
}

int zqEquipmentModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_headers.size(); }

QString zqEquipmentModel::displayText(const DeviceIteminfo *device, int column, int row) const
{
    switch (column) {
    case ColNumber: {
        int shown = row;
        if (m_proxy && m_proxy->sourceModel() == this)
            shown = m_proxy->mapFromSource(index(row, 0)).row();
        return QString::number(shown + 1);
    }
    case ColName:
        return device->m_name;
    case ColAddress:
        return device->m_loginType >= 2 && device->m_loginType <= 11 ? QString() : device->m_address;
    case ColType: {
        const int kind = device->getSdkType();
        return kind == 0 || kind == 2 || kind == 3 ? device->m_equipmentType : device->getDevTypeName();
    }
    case ColProtocol:
        return device->m_agreementType;
    case ColVersion:
        return device->m_version;
    case ColPort:
        return QString::number(device->m_port);
    default:
        return QString();
    }
}

bool zqEquipmentModel::isConnected(const DeviceIteminfo *device) const
{
    return device && device->isOnline() && !m_rows.value(device).connectedCleared;
}

QVariant zqEquipmentModel::roleValue(const DeviceIteminfo *device, int role) const
{
    switch (role) {
    case ConnectedRole:
        return isConnected(device);
    case HasP2pRole:
        return device->m_hasP2pId;
    case StatusRole:
        // The lock counters come with the session's login answer; until then they read as zero.
        return QJsonObject{{QStringLiteral("m_nConnStatus"), device->m_nConnStatus},
                           {QStringLiteral("loginlimitcount"), QStringLiteral("0")},
                           {QStringLiteral("times"), QStringLiteral("0")}};
    case FirmwareCheckRole:
    case FirstLoginRole:
    case RecoverPwdSupportRole:
    case RecoverPwdSettableRole:
    case UpgradeSucceededRole:
        return false;
    case UpgradeStateRole:
    case UpgradeStatusRole:
        return 0;
    case CloudStatusRole:
        return qMax(0, device->m_cloudAddState);
    case UpgradeProgressRole:
        return QVariant();
    case SdkKindRole:
        return device->m_factoryType;
    case LoginStateRole:
        return device->m_nConnStatus;
    case ParamExportRole:
        return device->m_protocol != DeviceIteminfo::ProtocolMedia && device->m_devType != kPoeSwitch;
    case CloudIconRole:
        // No cloud binding is known before the cloud answers; the own family shows no icon then.
        if (device->getSdkType() == 0)
            return device->cloudBindState() > 0 ? device->cloudBindState() : -1;
        return 2;
    case CloudKindRole:
        return device->isCloudDevice();
    case RemoteSettingRole: {
        const int kind = device->getSdkType();
        return isConnected(device)
               && (kind == 0 || kind == 3 || (kind == DeviceIteminfo::kCloudSdk && !device->m_p2pId.isEmpty()));
    }
    case BatchUpgradeRole:
        return m_batchUpgradeMode;
    default:
        return QVariant();
    }
}

QVariant zqEquipmentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tableDevices.size())
        return QVariant();
    const DeviceIteminfo *device = m_tableDevices.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == ColChannels) {
            const quint32 limit = device->m_sysChannelNum;
            return limit != 0 && limit < device->m_channelNum ? limit : device->m_channelNum;
        }
        if (column == ColP2p)
            return device->m_hasP2pId ? QVariant() : QVariant(QString());
        if (column == ColDoubleAuth)
            return device->m_nConnStatus == kLoginStateDoubleAuth ? QVariant() : QVariant(QString());
        if (column == ColCheck || column == ColStatus || column == ColCloud || column == ColAutoPreview
            || column == ColOperation)
            return QVariant();
        return displayText(device, column, index.row());
    case Qt::TextAlignmentRole:
        return kAlignCentre;
    case Qt::CheckStateRole:
        if (column != ColCheck)
            return QVariant();
        return isChecked(device) ? int(Qt::Checked) : int(Qt::Unchecked);
    default:
        return roleValue(device, role);
    }
}

bool zqEquipmentModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!value.isValid() || !index.isValid() || index.row() < 0 || index.row() >= m_tableDevices.size())
        return false;
    DeviceIteminfo *device = m_tableDevices.at(index.row());
    if (role == Qt::CheckStateRole) {
        if (index.column() == ColCheck) {
            m_rows[device].checked = value.toBool();
            emitHeaderState();
        }
        // The automatic-preview flag belongs to the device's general settings, which the session sends.
        return true;
    }
    if (role == ConnectedRole) {
        m_rows[device].connectedCleared = !value.toBool();
        return true;
    }
    return false;
}

QVariant zqEquipmentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QVariant();
}

Qt::ItemFlags zqEquipmentModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemFlags(index.column() == ColCheck || index.column() == ColAutoPreview ? kUserCheckable : kPlain);
}

void zqEquipmentModel::setSortState(int column, int order)
{
    m_sortColumn = column;
    m_sortOrder = order;
}

QString zqEquipmentModel::deviceKey(const DeviceIteminfo &device)
{
    return device.devKeyNow();
}

bool zqEquipmentModel::rekeyDevice(DeviceIteminfo *device)
{
    if (!device || !m_rows.contains(device))
        return false;
    RowState &row = m_rows[device];
    const QString key = deviceKey(*device);
    if (key == row.key)
        return true;
    DeviceIteminfo *holder = m_devByKey.value(key);
    if (holder && holder != device && !holder->isCloudDevice()) {
        emit duplicateDevice(holder, device->m_name);
        return false;
    }
    if (m_devByKey.value(row.key) == device)
        m_devByKey.remove(row.key);
    if (m_cloudRouteByKey.value(row.key) == device) {
        m_cloudRouteByKey.remove(row.key);
        m_cloudRouteByKey.insert(key, device);
    }
    row.key = key;
    if (!device->isCloudDevice())
        m_devByKey.insert(key, device);
    return true;
}

void zqEquipmentModel::adopt(DeviceIteminfo *device)
{
    device->CreateConnection();
    const bool fresh = !m_rows.contains(device);
    RowState &row = m_rows[device];
    row.key = deviceKey(*device);
    if (fresh)
        wireDevice(device);
}

void zqEquipmentModel::wireDevice(DeviceIteminfo *device)
{
    connect(device, &DeviceIteminfo::deviceRowChanged, this, &zqEquipmentModel::updateDevRow);
    connect(device, &DeviceIteminfo::deviceConnectStatusChanged, this, &zqEquipmentModel::devConnectStatusChange);
    connect(device, &DeviceIteminfo::devKeyChanged, this, [this](DeviceIteminfo *d) { rekeyDevice(d); });
    connect(device, &DeviceIteminfo::updateChannelNumAndDevType, this, &zqEquipmentModel::UpdateNumAndDevTypeRes);
    // The tree is looked up at each signal: it may come after the device.
    connect(device, &DeviceIteminfo::channelsOnlineChanged, this, [this](DeviceIteminfo *d, bool withStates) {
        if (m_tree)
            m_tree->updateChannelsOnline(d, -1, withStates, false);
    });
    connect(device, &DeviceIteminfo::channelOnlineChanged, this, [this](DeviceIteminfo *d, int chNo, int quiet) {
        if (m_tree)
            m_tree->updateChannelsOnline(d, chNo, true, quiet != 0);
    });
    connect(device, &DeviceIteminfo::editorChannelsOnlineChanged, this, [this](DeviceIteminfo *d) {
        if (m_tree)
            m_tree->updateEditorChannelsOnline(d, -1, true);
    });
    connect(device, &DeviceIteminfo::deviceGroupChanged, this, [this](DeviceIteminfo *d) {
        if (m_tree)
            m_tree->updateDeviceGroup(d);
    });
    connect(device, &DeviceIteminfo::treeRefreshLater, this, [this] {
        if (m_tree)
            m_tree->refreshLater();
    });
    connect(device, &DeviceIteminfo::channelRemoved, this, [this](DeviceIteminfo *, quint64 channelId) {
        if (m_tree)
            m_tree->deleteChannel(channelId);
    });
    // New channels become nodes of the device's group; without the group the device keeps them.
    connect(device, &DeviceIteminfo::newChannelsReady, this, [this](DeviceIteminfo *d, QList<zqchanneldata *> channels) {
        for (zqchanneldata *channel : qAsConst(channels))
            if (!(m_tree && m_tree->addChannel(channel, false)) && !channel->parent())
                channel->setParent(d);
    });
}

void zqEquipmentModel::loadDevices(QList<DeviceIteminfo *> &loaded)
{
    beginResetModel();
    const QList<DeviceIteminfo *> records = loaded;
    loaded.clear();
    m_cloudByDid.clear();
    m_cloudByCloudId.clear();
    m_idToDevice.clear();
    m_nameToId.clear();
    m_devByKey.clear();
    for (DeviceIteminfo *device : records) {
        if (!device)
            continue;
        if (m_rows.contains(device) || m_allDevices.contains(device))
            continue;
        device->m_cloudId = device->m_cloudId.toLower();
        adopt(device);
        RowState &row = m_rows[device];
        if (device->isCloudDevice()) {
            row.mayLogin = false;
            m_cloudByDid.insert(device->m_did, device);
            m_cloudByCloudId.insert(device->m_cloudId, device);
        } else if (device->m_cloudRoute) {
            row.mayLogin = false;
        } else {
            m_tableDevices.append(device);
        }
        m_allDevices.append(device);
        m_idToDevice.insert(qulonglong(device->m_id), device);
        m_nameToId.insert(device->m_name, qulonglong(device->m_id));
        if (!device->isCloudDevice())
            m_devByKey.insert(row.key, device);
    }
    endResetModel();
    for (DeviceIteminfo *device : records)
        if (device && m_rows.contains(device))
            emit addDev(device);
    emitHeaderState();
}

DeviceIteminfo *zqEquipmentModel::findDevByGroupId(qulonglong groupId) const
{
    for (DeviceIteminfo *device : m_allDevices)
        if (device->m_groupId == groupId)
            return device;
    return nullptr;
}

DeviceIteminfo *zqEquipmentModel::findDevByMac(const QString &mac) const
{
    // The MAC address comes with the session's device information; the device number stands in until then.
    if (mac.isEmpty())
        return nullptr;
    for (DeviceIteminfo *device : m_allDevices)
        if (device->m_deviceId == mac)
            return device;
    return nullptr;
}

DeviceIteminfo *zqEquipmentModel::devAtRow(int row) const
{
    return row >= 0 && row < m_tableDevices.size() ? m_tableDevices.at(row) : nullptr;
}

QList<DeviceIteminfo *> zqEquipmentModel::checkedDevices() const
{
    QList<DeviceIteminfo *> checked;
    for (DeviceIteminfo *device : m_tableDevices)
        if (isChecked(device))
            checked << device;
    return checked;
}

void zqEquipmentModel::setChecked(DeviceIteminfo *device, bool checked)
{
    if (m_rows.contains(device))
        m_rows[device].checked = checked;
}

QList<DeviceIteminfo *> zqEquipmentModel::getDevList() const { return m_idToDevice.values(); }

bool zqEquipmentModel::isDeviceNameUsed(qulonglong id, const QString &name) const
{
    return std::any_of(m_tableDevices.cbegin(), m_tableDevices.cend(), [&](const DeviceIteminfo *device) {
        return qulonglong(device->m_id) != id && device->m_name == name;
    });
}

bool zqEquipmentModel::isDuplicateDevice(qulonglong id, const QString &address, int port, const QString &user,
                                         QString &existingName) const
{
    const QString key = md5Hex(address + QString::number(port) + user);
    if (DeviceIteminfo *known = m_devByKey.value(key); known && qulonglong(known->m_id) != id) {
        existingName = known->m_name;
        return true;
    }
    const QString routed = md5Hex(address.toLower() + QString::number(port) + user);
    bool found = false;
    for (DeviceIteminfo *device : m_allDevices) {
        if (qulonglong(device->m_id) == id || device->m_loginType != 11)
            continue;
        if (routedKey(*device) == routed) {
            existingName = device->m_name;
            found = true;
        }
    }
    return found;
}

DeviceIteminfo *zqEquipmentModel::findAddedDevice(qulonglong id, const QString &address, int port,
                                                  const QString &user) const
{
    for (DeviceIteminfo *device : m_tableDevices)
        if (qulonglong(device->m_id) == id)
            return device;
    if (DeviceIteminfo *known = m_devByKey.value(md5Hex(address + QString::number(port) + user)))
        return known;
    const QString routed = md5Hex(address.toLower() + QString::number(port) + user);
    for (DeviceIteminfo *device : m_allDevices)
        if (device->m_loginType == 11 && routedKey(*device) == routed)
            return device;
    return nullptr;
}

bool zqEquipmentModel::isOnlineDevAdded(const QString &p2pId, const QString &ip, int mediaPort, int webPort,
                                        const QString &mac) const
{
    for (DeviceIteminfo *device : m_allDevices) {
        if (!mayLogin(device))
            continue;
        if (!p2pId.isEmpty() && device->m_p2pId == p2pId)
            return true;
        if (device->m_address == ip && (device->m_port == mediaPort || device->m_port == webPort))
            return true;
        if (!mac.isEmpty() && device->m_deviceId == mac)
            return true;
    }
    return false;
}

QString zqEquipmentModel::getUniqueDevName(const QString &name, const QString &base, DeviceIteminfo *device)
{
    QString candidate = name;
    // The counter carries over between clashes until a free name is found, as the recursive form does.
    while (m_nameToId.contains(candidate)) {
        ++m_nameSuffix;
        candidate = QStringLiteral("%1(%2)").arg(base).arg(m_nameSuffix);
    }
    m_nameSuffix = 0;
    if (device) {
        m_nameToId.remove(device->m_name);
        m_nameToId.insert(candidate, qulonglong(device->m_id));
    } else {
        m_nameToId.insert(candidate, 1);
    }
    return candidate;
}

bool zqEquipmentModel::hasCheckedCloudOrRouted() const
{
    for (DeviceIteminfo *device : m_allDevices) {
        if (!isChecked(device))
            continue;
        if (device->isCloudDevice() || m_cloudRouteByKey.contains(m_rows.value(device).key))
            return true;
    }
    return false;
}

void zqEquipmentModel::updateDevRow(DeviceIteminfo *device, int column)
{
    const int row = m_tableDevices.indexOf(device);
    if (!device || row < 0 || column < -1 || column >= ColumnCount)
        return;
    if (column == -1)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    else
        emit dataChanged(index(row, column), index(row, column));
}

void zqEquipmentModel::UpdateNumAndDevTypeRes(DeviceIteminfo *device, bool store)
{
    updateDevRow(device, -1);
    if (store && device)
        zqEquipmentTable().updateDeviceAsync(*device, nullptr);
}

void zqEquipmentModel::resetAndRefreshHeader()
{
    beginResetModel();
    endResetModel();
    emitHeaderState();
}

void zqEquipmentModel::resetAndSort()
{
    beginResetModel();
    endResetModel();
    sort(m_sortColumn, Qt::SortOrder(m_sortOrder));
}

void zqEquipmentModel::setBatchUpgradeMode(bool on)
{
    m_batchUpgradeMode = on;
    beginResetModel();
    endResetModel();
}

Qt::CheckState zqEquipmentModel::headerCheckState() const
{
    const int checked = checkedDevices().size();
    if (checked == 0)
        return Qt::Unchecked;
    return checked == m_tableDevices.size() ? Qt::Checked : Qt::PartiallyChecked;
}

void zqEquipmentModel::emitHeaderState() { emit checkStateToCustomHeaderView(headerCheckState()); }

void zqEquipmentModel::onCheckStateCustomChange(Qt::CheckState state)
{
    beginResetModel();
    for (DeviceIteminfo *device : qAsConst(m_tableDevices))
        m_rows[device].checked = state != Qt::Unchecked;
    endResetModel();
}

void zqEquipmentModel::setFilterText(const QString &text)
{
    m_filterText = text;
    refilter();
}

void zqEquipmentModel::refilter()
{
    const bool byAddress = customerFlag(kFlagAddressFilter);
    beginResetModel();
    m_tableDevices.clear();
    for (DeviceIteminfo *device : qAsConst(m_allDevices)) {
        if (!mayLogin(device))
            continue;
        const QString &subject = byAddress ? device->m_address : device->m_name;
        if (subject.contains(m_filterText, Qt::CaseInsensitive))
            m_tableDevices.append(device);
    }
    endResetModel();
    emitHeaderState();
}

void zqEquipmentModel::resetConnections()
{
    for (DeviceIteminfo *device : qAsConst(m_idToDevice))
        if (device->isKnownConnectType() && device->m_conn)
            device->m_conn->resetConnection();
}

bool zqEquipmentModel::hasAdapter(const DeviceIteminfo *device) { return device && !device->m_conn.isNull(); }

bool zqEquipmentModel::hasRunningTask(const DeviceIteminfo *device)
{
    zqdevwrap *wrap = zqdevwrap::instance();
    return wrap && hasAdapter(device) && device->m_conn->deviceHandle()
           && wrap->isDeviceBusy(device->m_conn->deviceHandle());
}
