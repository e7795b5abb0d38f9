#include "tnonlinedevicesmodel.h"

#include "deviceiteminfo.h"
#include "zqclientconfig.h"
#include "zqequipmentmodel.h"
#include "zqlanguagetable.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kTextName = 480;
constexpr int kTextNumber = 154;
constexpr int kTextType = 695;
constexpr int kTextAddress = 736;
constexpr int kTextPort = 708;
constexpr int kTextHttpPort = 2772;
constexpr int kTextMediaPort = 724;
constexpr int kTextChannels = 751;
constexpr int kTextMac = 710;
constexpr int kTextVersion = 832;
constexpr int kTextManufacturer = 2338;
constexpr int kTextActivation = 1803;
constexpr int kTextCloud = 2912;
constexpr int kTextP2p = 563;
constexpr int kTextOperation = 760;
constexpr int kTextNoActivationInfo = 1633;
constexpr int kTextActivated = 1801;
constexpr int kTextNotActivated = 1802;
constexpr int kCustomerHttpPortTitle = 118;
constexpr int kTextUnknown = 648;
// Longer P2P IDs get no QR code button.
constexpr int kMaxQrP2pId = 40;
constexpr int kTextAlignment = Qt::AlignCenter;

QPointer<TNOnlineDevicesModel> &sharedModel()
{
    static QPointer<TNOnlineDevicesModel> model;
    return model;
}

// Dotted addresses compare part by part as numbers, so .9 sorts before .10.
int compareIp(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        const int x = i < pa.size() ? pa[i].toInt() : -1;
        const int y = i < pb.size() ? pb[i].toInt() : -1;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool ownFamily(int protocol) { return protocol == 0 || protocol == 6 || protocol == 7; }
}  // namespace

zqEquipment::zqEquipment(QObject *parent) : QObject(parent) {}

void zqEquipment::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit rowChanged(this, TNOnlineDevicesModel::ColProcess);
}

void zqEquipment::refreshState()
{
    TNOnlineDevicesModel *model = TNOnlineDevicesModel::instance();
    zqEquipmentModel *devices = model ? model->equipmentModel() : nullptr;
    if (!cloudId.isEmpty()) {
        bool inAccount = false;
        if (devices && cloudBound) {
            for (const DeviceIteminfo *d : devices->allDevices())
                inAccount = inAccount || (d->isCloudDevice() && d->m_cloudId == cloudId);
        }
        m_state = !cloudBound ? Addable : inAccount ? InAccount : BoundElsewhere;
        return;
    }
    QStringList candidates;
    for (const QString &address : {p2pId, ip}) {
        if (address.isEmpty())
            continue;
        for (quint16 port : {mediaPort, webPort})
            candidates.append(address + QString::number(port) + user);
    }
    for (const QString &c : candidates) {
        if (devices && devices->findDevByKey(DeviceIteminfo::toMd5Hex(c))) {
            m_state = Added;
            return;
        }
    }
    m_state = ownFamily(protocol) ? Addable : OtherProtocol;
}

void zqEquipment::setProcessStatus(int status)
{
    if (!m_statusTimer) {
        m_statusTimer = new QTimer(this);
        m_statusTimer->setSingleShot(true);
        m_statusTimer->setInterval(kStatusResetMs);
        connect(m_statusTimer, &QTimer::timeout, this, [this] { setProcessStatus(0); });
    }
    if (m_state == CloudAdding)
        refreshState();
    if (status != m_processStatus) {
        m_processStatus = status;
        emit rowChanged(this, TNOnlineDevicesModel::ColProcess);
    }
    if (status != 0)
        m_statusTimer->start();
    else
        m_statusTimer->stop();
}

void zqEquipment::setErrorText(const QString &text)
{
    if (!m_errorTimer) {
        m_errorTimer = new QTimer(this);
        m_errorTimer->setSingleShot(true);
        m_errorTimer->setInterval(kErrorTextMs);
        connect(m_errorTimer, &QTimer::timeout, this, [this] {
            m_errorText.clear();
            emit rowChanged(this, TNOnlineDevicesModel::ColActivation);
        });
    }
    m_errorText = text;
    m_errorTimer->start();
    emit rowChanged(this, TNOnlineDevicesModel::ColActivation);
}

QString zqEquipment::productClassText() const
{
    if (devTypeCode == 0)
        return getLangText(kTextUnknown);
    switch (int((devTypeCode >> 40) & 0xF)) {
    case 3: return QStringLiteral("NVR");
    case 4: return QStringLiteral("IPC");
    case 7: return QStringLiteral("SWITCH");
    default: return QStringLiteral("DVR");
    }
}

int zqEquipment::shownChannels() const
{
    return sysChannelNum != 0 && sysChannelNum < channelNum ? sysChannelNum : channelNum;
}

TNOnlineDevicesModel::TNOnlineDevicesModel(QObject *parent) : zqtablemodel(parent)
{
    if (!sharedModel())
        sharedModel() = this;
}

TNOnlineDevicesModel::~TNOnlineDevicesModel() { qDeleteAll(m_records); }

TNOnlineDevicesModel *TNOnlineDevicesModel::instance()
{
    if (!sharedModel() && QCoreApplication::instance())
        new TNOnlineDevicesModel(QCoreApplication::instance());
    return sharedModel();
}

void TNOnlineDevicesModel::setEquipmentModel(zqEquipmentModel *devices) { m_devices = devices; }

zqEquipmentModel *TNOnlineDevicesModel::equipmentModel() const { return m_devices.data(); }

int TNOnlineDevicesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_records.size();
}

int TNOnlineDevicesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TNOnlineDevicesModel::displayText(const zqEquipment *r, int column, int row) const
{
    switch (column) {
    case ColNumber: return QString::number(row + 1);
    case ColName: return r->name;
    case ColType: return r->devType;
    case ColIp: return r->ip;
    case ColWebPort: return QString::number(r->webPort);
    case ColMediaPort: return QString::number(r->mediaPort);
    case ColChannels: return QString::number(r->shownChannels());
    case ColMac: return r->mac;
    case ColVersion: return r->softwareVersion;
    case ColManufacturer: return r->manufacturer;
    case ColActivation:
        if (r->multiId.isEmpty())
            return getLangText(kTextNoActivationInfo);
        return getLangText(r->activated ? kTextActivated : kTextNotActivated);
    default: return QString();
    }
}

QVariant TNOnlineDevicesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const zqEquipment *r = m_records.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return displayText(r, index.column(), index.row());
    case Qt::TextAlignmentRole: return kTextAlignment;
    case Qt::ToolTipRole:
        return index.column() == ColActivation && !r->errorText().isEmpty() ? QVariant(r->errorText()) : QVariant();
    case Qt::CheckStateRole:
        if (index.column() != ColCheck || r->alreadyAdded)
            return {};
        return r->ticked ? Qt::Checked : Qt::Unchecked;
    case RecordRole: return QVariant::fromValue(static_cast<QObject *>(const_cast<zqEquipment *>(r)));
    case AddedRole: return r->alreadyAdded;
    case HasP2pRole: return !r->p2pId.isEmpty() && r->p2pId.size() <= kMaxQrP2pId;
    case SearchKindRole: return r->protocol;
    case ActivatedRole: return r->activated;
    case RecoverPwdRole: return r->supportsRecovery && r->usesRecovery;
    case PasswordEncRole: return r->takesEncryptedPassword;
    case FirstLoginRole: return r->firstLogin;
    case ProductClassRole: return r->productClassText();
    case MulticastRole: return !zqClientConfig::customerFlagSet(CUSTOMER_DOVREL) && !r->multiId.isEmpty();
    case TransientTextRole: return r->errorText();
    case StateRole: return r->state();
    case ProcessStatusRole: return r->processStatus();
    default: return {};
    }
}

bool TNOnlineDevicesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_records.size() || role != Qt::CheckStateRole ||
        index.column() != ColCheck)
        return false;
    m_records[index.row()]->ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    recountChecks();
    return true;
}

QVariant TNOnlineDevicesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return kTextAlignment;
    if (role != Qt::DisplayRole)
        return {};
    static const int titles[ColumnCount] = {0, kTextNumber, kTextName, kTextType, kTextAddress, kTextPort,
                                            kTextMediaPort, kTextChannels, kTextMac, kTextVersion,
                                            kTextManufacturer, kTextActivation, kTextCloud, kTextP2p,
                                            kTextOperation};
    if (section == ColCheck)
        return QStringLiteral(" ");
    if (section == ColWebPort && zqClientConfig::customerFlagSet(kCustomerHttpPortTitle))
        return getLangText(kTextHttpPort);
    return getLangText(titles[section]);
}

Qt::ItemFlags TNOnlineDevicesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == ColCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TNOnlineDevicesModel::sortableColumn(int column)
{
    return column == ColName || column == ColType || column == ColIp || column == ColActivation ||
           column == ColProcess || column == ColOperation;
}

void TNOnlineDevicesModel::sortRecords()
{
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    const int column = m_sortColumn;
    auto less = [column](const zqEquipment *a, const zqEquipment *b) {
        switch (column) {
        case ColName: return a->name < b->name;
        case ColType: return a->devType < b->devType;
        case ColIp: return compareIp(a->ip, b->ip) < 0;
        case ColActivation:
            return a->activated != b->activated ? !a->activated : a->name < b->name;
        case ColProcess: return a->state() < b->state();
        default:
            return a->alreadyAdded != b->alreadyAdded ? !a->alreadyAdded : a->name < b->name;
        }
    };
    std::stable_sort(m_records.begin(), m_records.end(),
                     [&](const zqEquipment *a, const zqEquipment *b) { return ascending ? less(a, b) : less(b, a); });
}

void TNOnlineDevicesModel::sort(int column, Qt::SortOrder order)
{
    if (!m_sorting || !sortableColumn(column))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    beginResetModel();
    sortRecords();
    endResetModel();
    recountChecks();
}

void TNOnlineDevicesModel::resort()
{
    m_sorting = true;
    sort(m_sortColumn, m_sortOrder);
}

void TNOnlineDevicesModel::clearDevices()
{
    beginResetModel();
    const QList<zqEquipment *> old = m_records;
    m_records.clear();
    endResetModel();
    for (zqEquipment *r : old) {
        r->setParent(nullptr);
        delete r;
    }
    emit checkStateToHeaderView(Qt::Unchecked);
    emit selectedCount(0);
}

void TNOnlineDevicesModel::watch(zqEquipment *record)
{
    connect(record, &zqEquipment::rowChanged, this, &TNOnlineDevicesModel::updateDevRow, Qt::UniqueConnection);
}

void TNOnlineDevicesModel::setDevices(const QList<zqEquipment *> &records)
{
    beginResetModel();
    const QList<zqEquipment *> old = m_records;
    m_records.clear();
    for (zqEquipment *r : records) {
        if (r && !m_records.contains(r)) {
            m_records.append(r);
            watch(r);
        }
    }
    endResetModel();
    for (zqEquipment *r : old) {
        if (!m_records.contains(r))
            delete r;
    }
    recountChecks();
}

void TNOnlineDevicesModel::uncheckAllAndResort()
{
    for (zqEquipment *r : qAsConst(m_records))
        r->ticked = false;
    resort();
    recountChecks();
}

void TNOnlineDevicesModel::recountChecks()
{
    int addable = 0;
    int ticked = 0;
    for (const zqEquipment *r : qAsConst(m_records)) {
        if (r->alreadyAdded)
            continue;
        ++addable;
        ticked += r->ticked ? 1 : 0;
    }
    emit checkStateToHeaderView(ticked == addable ? Qt::Checked : ticked ? Qt::PartiallyChecked : Qt::Unchecked);
    emit selectedCount(ticked);
}

void TNOnlineDevicesModel::updateDevRow(zqEquipment *record, int column)
{
    const int row = m_records.indexOf(record);
    if (!record || row < 0)
        return;
    if (column < 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    else
        emit dataChanged(index(row, column), index(row, column));
}

QList<zqEquipment *> TNOnlineDevicesModel::checkedAddableDevices() const
{
    QList<zqEquipment *> out;
    for (zqEquipment *r : m_records) {
        if (r->ticked && !r->alreadyAdded)
            out.append(r);
    }
    return out;
}

QString TNOnlineDevicesModel::p2pIdAt(int row) const
{
    return row >= 0 && row < m_records.size() ? m_records.at(row)->p2pId : QString();
}

void TNOnlineDevicesModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!m_records.isEmpty())
        emit dataChanged(index(0, 0), index(m_records.size() - 1, ColumnCount - 1));
}

void TNOnlineDevicesModel::onCheckStateChange(Qt::CheckState state)
{
    beginResetModel();
    for (zqEquipment *r : qAsConst(m_records))
        r->ticked = state == Qt::Checked;
    endResetModel();
    int count = 0;
    for (const zqEquipment *r : qAsConst(m_records))
        count += r->ticked && !r->alreadyAdded ? 1 : 0;
    emit selectedCount(count);
}
