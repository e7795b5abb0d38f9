#include "zqequipmentmodel.h"

#include "deviceiteminfo.h"
#include "databasewrap.h"
#include "hybridobjectconfigtable.h"
#include "qdatabaseevent.h"
#include "zqchannelalarm.h"
#include "zqchanneldata.h"
#include "zqdbtransaction.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqdatabase.h"
#include "zqtreemodel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kAlarmDefaultsWritten = 5;
constexpr int kTextLocalChannel = 1051;
constexpr int kTextIpChannel = 1052;
constexpr int kTextDeleted = 1703;
constexpr int kTextNotConnected = 2369;
constexpr int kTextNotOwnFamily = 2370;
constexpr int kTextTooMany = 2371;
constexpr int kTextNoneChecked = 2372;
constexpr int kBatchUpgradeMax = 10;
constexpr int kPoeSwitch = 7;
constexpr int kTypeUnknown = 10;

qulonglong s_nextDevice = 1;
qulonglong s_nextGroup = 10000;
} // namespace

qulonglong zqEquipmentModel::nextDeviceNumber() { return s_nextDevice++; }
qulonglong zqEquipmentModel::nextGroupId() { return s_nextGroup++; }
// One counter with the device sessions' new channels, so provisional channel ids never meet.
qulonglong zqEquipmentModel::nextChannelId() { return DeviceIteminfo::takeProvisionalChannelId(); }

void zqEquipmentModel::nameChannels(DeviceIteminfo *device, zqgroupdata *group, zqDeviceAddEntry &entry)
{
    const quint32 local = device->m_analogNum;
    for (quint32 i = 0; i < device->m_channelNum; ++i) {
        const QString name = i < local ? QStringLiteral("%1%2").arg(getLangText(kTextLocalChannel)).arg(i + 1)
                                       : QStringLiteral("%1%2").arg(getLangText(kTextIpChannel)).arg(i - local + 1);
        auto *channel = new zqchanneldata;
        channel->setName(name);
        channel->m_channelNo = i;
        channel->m_id = nextChannelId();
        channel->m_groupId = group->m_id;
        channel->m_deviceId = qulonglong(device->m_id);
        channel->m_streamType = 1;
        device->m_channels.append(channel);
        entry.channels.append(channel);
    }
}

void zqEquipmentModel::stageDevice(DeviceIteminfo *device, qulonglong parentGroupId)
{
    if (!device)
        return;
    const qulonglong number = nextDeviceNumber();
    device->m_id = qint64(number);
    auto *group = new zqgroupdata;
    group->m_type = zqitemdata::GroupNode;
    group->setName(device->m_name);
    group->m_parentId = parentGroupId;
    group->m_id = nextGroupId();
    group->m_groupType = zqgroupdata::DeviceGroup;
    device->m_groupId = group->m_id;
    zqDeviceAddEntry entry;
    entry.device = device;
    entry.deviceGroup = group;
    device->m_channels.clear();
    nameChannels(device, group, entry);
    const auto old = m_addBatch.constFind(quint32(number));
    if (old != m_addBatch.cend() && old->device != device) {
        delete old->deviceGroup;
        qDeleteAll(old->channels);
        delete old->device;
    }
    m_addBatch.insert(quint32(number), entry);
}

bool zqEquipmentModel::commitStagedDevices()
{
    if (m_addBatch.isEmpty())
        return false;
    for (auto it = m_addBatch.begin(); it != m_addBatch.end();) {
        DeviceIteminfo *staged = it->device;
        const QString key = deviceKey(*staged);
        DeviceIteminfo *existing = m_devByKey.value(key);
        if (!existing || existing->isCloudDevice()) {
            ++it;
            continue;
        }
        // The same device added again: the stored one takes the login the operator just entered.
        m_rows[existing].mayLogin = true;
        existing->m_port = staged->m_port;
        existing->m_user = staged->m_user;
        existing->m_password = staged->m_password;
        m_rows[existing].key = deviceKey(*existing);
        emit duplicateDevice(existing, staged->m_name);
        logoutOne(existing);
        loginOne(existing);
        m_nameToId.remove(staged->m_name);
        delete it->deviceGroup;
        qDeleteAll(it->channels);
        staged->m_channels.clear();
        delete staged;
        it = m_addBatch.erase(it);
    }
    if (g_useLocalDb && !m_addBatch.isEmpty())
        zqEquipmentTable().addDeviceItem(&m_addBatch, this);
    else
        QCoreApplication::postEvent(this, new QDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kAdd, true, this));
    return true;
}

bool zqEquipmentModel::insertDevice(DeviceIteminfo *device, bool loginNow)
{
    if (!device || m_rows.contains(device) || m_idToDevice.contains(qulonglong(device->m_id)))
        return false;
    adopt(device);
    if (loginNow)
        loginOne(device);
    m_allDevices.append(device);
    m_tableDevices.append(device);
    m_idToDevice.insert(qulonglong(device->m_id), device);
    if (device->isCloudDevice() && !device->m_did.isEmpty()) {
        m_cloudByDid.insert(device->m_did, device);
        m_cloudByCloudId.insert(device->m_cloudId, device);
    }
    const QString key = m_rows.value(device).key;
    if (!device->isCloudDevice() && device->m_cloudRoute && !key.isEmpty())
        m_cloudRouteByKey.insert(key, device);
    m_nameToId.insert(device->m_name, qulonglong(device->m_id));
    m_devByKey.insert(key, device);
    emit addDev(device);
    qInfo() << "device added" << device->m_id;
    return true;
}

void zqEquipmentModel::finishBatch(bool success)
{
    const int count = m_addBatch.size();
    for (auto it = m_addBatch.begin(); it != m_addBatch.end(); ++it) {
        DeviceIteminfo *device = it->device;
        // The job wrote the stored id back; a provisional id shows that the row was not written.
        const bool stored = device && it->deviceGroup
                            && (!g_useLocalDb || success || qulonglong(device->m_id) != it.key());
        if (!stored) {
            // Not written: it joins no list, and what was staged for it goes.
            if (device)
                device->m_channels.clear();
            delete it->deviceGroup;
            qDeleteAll(it->channels);
            delete device;
            it->deviceGroup = nullptr;
            it->channels.clear();
            it->device = nullptr;
            continue;
        }
        if (!insertDevice(device, count <= kLoginAtOnce)) {
            emit storeFailed(zqDbEvent::kAdd, qulonglong(device->m_id));
            continue;
        }
        if (m_tree) {
            addTreeNodes(*it);
        } else {
            delete it->deviceGroup;
            qDeleteAll(it->channels);
            device->m_channels.clear();
        }
        for (zqchanneldata *channel : qAsConst(device->m_channels)) {
            auto *copy = new zqchanneldata;
            copy->copyFrom(*channel);
            m_batchChannels << copy;
        }
        it->deviceGroup = nullptr;
        it->channels.clear();
        it->device = nullptr;
    }
    if (!success)
        emit storeFailed(zqDbEvent::kAdd, 0);
    resetAndSort();
    emitHeaderState();
    if (m_tree)
        m_tree->refreshLater();
}

void zqEquipmentModel::customEvent(QEvent *event)
{
    if (int(event->type()) != zqDbEvent::kDevices)
        return;
    auto *result = static_cast<QDataBaseEvent *>(event);
    switch (result->operation()) {
    case zqDbEvent::kAdd: {
        finishBatch(result->success());
        // The alarm defaults of the new channels are written on their own connection, then the batch ends.
        DataBaseWrap *alarm = g_useLocalDb ? DataBaseWrap::getDataBase(QStringLiteral("Alarm")) : nullptr;
        if (!alarm) {
            qDeleteAll(m_batchChannels);
            m_batchChannels.clear();
            QCoreApplication::postEvent(this, new QDataBaseEvent(zqDbEvent::kDevices, kAlarmDefaultsWritten, true, this));
            break;
        }
        // The job gets copies: the tree owns the nodes and may drop them while the job runs.
        const QList<zqchanneldata *> channels = m_batchChannels;
        m_batchChannels.clear();
        QPointer<QObject> target(this);
        alarm->postSql([channels, target](zqdatabase *db) {
            qInfo() << "one times 000----" << QDateTime::currentDateTime();
            if (db) {
                zqdbtransaction transaction(db);
                zqchannelalarm::collectDeviceConfigs(db, channels);
                HybridObjectConfigTable::addSceneConfigs(db, channels);
                transaction.commit();
            }
            qDeleteAll(channels);
            postDataBaseEvent(zqDbEvent::kDevices, kAlarmDefaultsWritten, true, target);
            qInfo() << "one times 111----" << QDateTime::currentDateTime();
        });
        break;
    }
    case kAlarmDefaultsWritten:
        if (m_addBatch.size() > kLoginAtOnce) {
            m_DevCount = 0;
            m_loginTimer->start();
        }
        m_addBatch.clear();
        emit addFinished();
        break;
    case zqDbEvent::kDelete:
        m_deleting = false;
        if (!result->success())
            emit storeFailed(zqDbEvent::kDelete, 0);
        emit deleteFinished();
        break;
    default:
        break;
    }
}

bool zqEquipmentModel::modifyDevice(DeviceIteminfo *device, bool nameChanged)
{
    if (!device)
        return false;
    // Stored first: a login that fails or a store that fails must not leave the two apart unseen.
    if (!zqEquipmentTable().updateDevice(*device)) {
        emit storeFailed(zqDbEvent::kUpdate, qulonglong(device->m_id));
        return false;
    }
    if (!device->isCloudDevice()) {
        logoutOne(device);
        m_rows[device].connectedCleared = true;
        loginOne(device);
    }
    qInfo() << "device modified" << device->m_id;
    m_idToDevice.insert(qulonglong(device->m_id), device);
    if (nameChanged) {
        for (auto it = m_nameToId.begin(); it != m_nameToId.end(); ++it)
            if (it.value() == qulonglong(device->m_id)) {
                m_nameToId.erase(it);
                break;
            }
        m_nameToId.insert(device->m_name, qulonglong(device->m_id));
    }
    updateDevRow(device, -1);
    return true;
}

void zqEquipmentModel::dropFromMaps(DeviceIteminfo *device)
{
    const RowState row = m_rows.value(device);
    m_idToDevice.remove(qulonglong(device->m_id));
    m_pendingCloudAdds.remove(device->m_cloudId);
    if (m_pendingCloudAdds.value(device->m_cloudStaticCode.toLower()) == device)
        m_pendingCloudAdds.remove(device->m_cloudStaticCode.toLower());
    m_cloudIdExisted.remove(device->m_did);
    m_pendingP2pAdds.remove(row.key);
    if (!device->isCloudDevice() && m_devByKey.value(row.key) == device)
        m_devByKey.remove(row.key);
    if (m_nameToId.value(device->m_name) == qulonglong(device->m_id))
        m_nameToId.remove(device->m_name);
    if (m_cloudByDid.value(device->m_did) == device)
        m_cloudByDid.remove(device->m_did);
    if (m_cloudByCloudId.value(device->m_cloudId) == device)
        m_cloudByCloudId.remove(device->m_cloudId);
    if (m_cloudRouteByKey.value(row.key) == device)
        m_cloudRouteByKey.remove(row.key);
    m_autoLoginQueue.removeAll(device);
}

void zqEquipmentModel::addTreeNodes(const zqDeviceAddEntry &entry)
{
    // A group whose parent has gone meanwhile goes under the device root.
    if (!m_tree->findGroupById(entry.deviceGroup->m_parentId))
        entry.deviceGroup->m_parentId = zqtreemodel::kDeviceRootId;
    m_tree->addGroup(entry.deviceGroup, false);
    m_tree->addChannels(entry.channels);
}

void zqEquipmentModel::removeTreeNodes(DeviceIteminfo *device)
{
    // The ids go to the database deletion; the nodes leave the tree now.
    if (device->m_groupId)
        m_deletedGroupIds << device->m_groupId;
    QList<zqchanneldata *> channels = device->m_channels;
    if (m_tree)
        m_tree->getChannelsByDevId(qulonglong(device->m_id), channels, -1, 0);
    for (zqchanneldata *channel : qAsConst(channels))
        if (!m_deletedChannelIds.contains(channel->m_id))
            m_deletedChannelIds << channel->m_id;
    if (m_tree) {
        QList<quint64> removed;
        m_tree->deleteDeviceChannels(qulonglong(device->m_id), removed);
        m_tree->deleteGroup(device->m_groupId, false);
    }
    device->m_channels.clear();
}

void zqEquipmentModel::freeDevice(DeviceIteminfo *device)
{
    emit deviceDeleted(qulonglong(device->m_id));
    if (hasRunningTask(device)) {
        m_releasing << device;
        m_retry->start();
        return;
    }
    // Later, so that a caller up the stack that holds the device returns first; a child, so a list that goes first
    // takes it along.
    device->setParent(this);
    device->deleteLater();
}

void zqEquipmentModel::detachDevice(DeviceIteminfo *device, bool showMessage)
{
    const qulonglong id = qulonglong(device->m_id);
    emit delDevForVMSOpReq(id);
    logoutOne(device);
    if (showMessage)
        showPopup(kTextDeleted);
    removeTreeNodes(device);
    dropFromMaps(device);
    qInfo() << "device deleted" << id;
    const int row = m_tableDevices.indexOf(device);
    if (row >= 0) {
        beginRemoveRows(QModelIndex(), row, row);
        m_tableDevices.removeAt(row);
        endRemoveRows();
    }
    m_allDevices.removeAll(device);
    m_rows.remove(device);
}

bool zqEquipmentModel::deleteDevice(int row, DeviceIteminfo *device)
{
    if (!device)
        device = devAtRow(row);
    if (!device || !m_rows.contains(device))
        return false;
    if (device->isCloudDevice() && !device->m_did.isEmpty())
        return false;
    m_deletedGroupIds.clear();
    m_deletedChannelIds.clear();
    m_postponedDevice = nullptr;
    if (hasRunningTask(device)) {
        m_postponedDevice = device;
        m_retry->start();
        return false;
    }
    const qulonglong id = qulonglong(device->m_id);
    const QList<qint64> switchGroups = device->m_devType == kPoeSwitch || device->m_devType == kTypeUnknown
                                           ? QList<qint64>{qint64(device->m_groupId)}
                                           : QList<qint64>();
    detachDevice(device, row != -1);
    m_deleting = true;
    zqEquipmentTable().deleteDeviceItem(m_deletedGroupIds, id, m_deletedChannelIds, this, switchGroups);
    emit devConnectStatusChange(id);
    emitHeaderState();
    freeDevice(device);
    return true;
}

bool zqEquipmentModel::deletepartInfo()
{
    qInfo() << "zqEquipmentModel::deletepartInfo" << m_tableDevices.size();
    m_deldev.clear();
    m_ExecuTaskDev.clear();
    m_deletedGroupIds.clear();
    m_deletedChannelIds.clear();
    m_deleting = false;
    QList<qint64> switchGroups;
    QList<DeviceIteminfo *> removed;
    const QList<DeviceIteminfo *> checked = checkedDevices();
    for (DeviceIteminfo *device : checked) {
        if (device->isCloudDevice() && !device->m_did.isEmpty())
            continue;
        if (hasRunningTask(device)) {
            m_ExecuTaskDev << qulonglong(device->m_id);
            continue;
        }
        if (device->m_devType == kPoeSwitch || device->m_devType == kTypeUnknown)
            switchGroups << qint64(device->m_groupId);
        m_deldev << qulonglong(device->m_id);
        detachDevice(device, false);
        removed << device;
    }
    if (!m_ExecuTaskDev.isEmpty()) {
        qInfo() << "m_ExecuTaskDev" << m_ExecuTaskDev;
        m_retry->start();
    }
    emitHeaderState();
    if (m_deldev.isEmpty())
        return false;
    m_deleting = true;
    zqEquipmentTable().deleteDevice(m_deletedGroupIds, m_deldev, m_deletedChannelIds, this, switchGroups);
    for (DeviceIteminfo *device : qAsConst(removed)) {
        emit devConnectStatusChange(qulonglong(device->m_id));
        freeDevice(device);
    }
    showPopup(kTextDeleted);
    return true;
}

void zqEquipmentModel::removeDevices(const QList<DeviceIteminfo *> &devices)
{
    QList<quint64> ids;
    m_deletedGroupIds.clear();
    m_deletedChannelIds.clear();
    QList<DeviceIteminfo *> removed;
    for (DeviceIteminfo *device : devices) {
        if (!device || !m_rows.contains(device))
            continue;
        ids << qulonglong(device->m_id);
        detachDevice(device, false);
        removed << device;
    }
    if (ids.isEmpty())
        return;
    zqEquipmentTable().deleteDevices(m_deletedGroupIds, ids, m_deletedChannelIds, nullptr);
    resetAndRefreshHeader();
    for (DeviceIteminfo *device : qAsConst(removed))
        freeDevice(device);
}

void zqEquipmentModel::retryPostponed()
{
    for (int i = 0; i < m_releasing.size();) {
        DeviceIteminfo *device = m_releasing.at(i);
        if (hasRunningTask(device)) {
            ++i;
            continue;
        }
        m_releasing.removeAt(i);
        device->setParent(this);
        device->deleteLater();
    }
    if (m_postponedDevice && !hasRunningTask(m_postponedDevice)) {
        DeviceIteminfo *device = m_postponedDevice;
        m_postponedDevice = nullptr;
        deleteDevice(-1, device);
    }
    if (!m_ExecuTaskDev.isEmpty()) {
        QList<DeviceIteminfo *> ready;
        for (qulonglong id : qAsConst(m_ExecuTaskDev))
            if (DeviceIteminfo *device = findDevById(id); device && !hasRunningTask(device))
                ready << device;
        for (DeviceIteminfo *device : qAsConst(ready)) {
            m_ExecuTaskDev.removeAll(qulonglong(device->m_id));
            deleteDevice(-1, device);
        }
        for (qulonglong id : QList<qulonglong>(m_ExecuTaskDev))
            if (!findDevById(id))
                m_ExecuTaskDev.removeAll(id);
    }
    if (m_releasing.isEmpty() && !m_postponedDevice && m_ExecuTaskDev.isEmpty())
        m_retry->stop();
}

bool zqEquipmentModel::checkBatchUpgrade()
{
    int textId = 0;
    int count = 0;
    bool ok = true;
    const QList<DeviceIteminfo *> checked = checkedDevices();
    for (DeviceIteminfo *device : checked) {
        int problem = 0;
        if (!isConnected(device))
            problem = kTextNotConnected;
        else if (device->getSdkType() != 0)
            problem = kTextNotOwnFamily;
        else if (++count > kBatchUpgradeMax)
            problem = kTextTooMany;
        if (!problem)
            continue;
        if (!textId)
            textId = problem;
        m_rows[device].checked = false;
        ok = false;
    }
    emitHeaderState();
    if (count == 0 && !textId) {
        textId = kTextNoneChecked;
        ok = false;
    }
    if (textId) {
        showPopup(textId);
        if (!m_tableDevices.isEmpty())
            emit dataChanged(index(0, ColCheck), index(m_tableDevices.size() - 1, ColCheck));
    }
    return ok;
}
