#include "zqequipmentmodel.h"

#include <algorithm>

#include "zqdevwrap.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"

#include <QTimer>

namespace {
constexpr int kRetryMs = 100;
}

zqEquipmentModel::zqEquipmentModel(QObject *parent)
    : QObject(parent)
    , m_retry(new QTimer(this))
{
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &zqEquipmentModel::deleteDeferred);
    connect(this, &zqEquipmentModel::CompleteQueryDevInfo, this, &zqEquipmentModel::deleteDeferred);
}

zqEquipmentModel::~zqEquipmentModel()
{
    // A device still in a parameter call at exit is left to the process end rather than freed under it.
    for (const Entry &entry : qAsConst(m_devices))
        if (!isBusy(entry))
            delete entry.device;
    for (const auto &pending : qAsConst(m_deferred))
        if (!isBusy(pending.second))
            delete pending.second.device;
}

void zqEquipmentModel::logoutDevices() {}

bool zqEquipmentModel::addDevice(DeviceIteminfo *device)
{
    if (!device || m_devices.contains(quint64(device->m_id)))
        return false;
    m_devices.insert(quint64(device->m_id), {device, nullptr});
    return true;
}

DeviceIteminfo *zqEquipmentModel::getDeviceById(quint64 id) const { return m_devices.value(id).device; }

QList<DeviceIteminfo *> zqEquipmentModel::getDevList() const
{
    QList<quint64> ids = m_devices.keys();
    std::sort(ids.begin(), ids.end());
    QList<DeviceIteminfo *> devices;
    for (quint64 id : qAsConst(ids))
        devices << m_devices.value(id).device;
    return devices;
}

void zqEquipmentModel::setDeviceHandle(quint64 id, void *handle)
{
    auto it = m_devices.find(id);
    if (it != m_devices.end())
        it->handle = handle;
}

bool zqEquipmentModel::deleteDevice(quint64 id)
{
    auto it = m_devices.find(id);
    if (it == m_devices.end())
        return false;
    const Entry entry = *it;
    m_devices.erase(it);
    m_deferred.append({id, entry});
    deleteDeferred();
    return true;
}

bool zqEquipmentModel::isBusy(const Entry &entry)
{
    zqdevwrap *wrap = zqdevwrap::instance();
    return entry.handle && wrap && wrap->isDeviceBusy(entry.handle);
}

void zqEquipmentModel::deleteDeferred()
{
    for (int i = 0; i < m_deferred.size();) {
        if (isBusy(m_deferred.at(i).second)) {
            ++i;
            continue;
        }
        const auto done = m_deferred.takeAt(i);
        delete done.second.device;
        emit deviceDeleted(done.first);
    }
    if (m_deferred.isEmpty())
        m_retry->stop();
    else if (!m_retry->isActive())
        m_retry->start();
}
