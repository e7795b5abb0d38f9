#include "zqequipmentmodel.h"

#include "deviceiteminfo.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"

#include <QDebug>
#include <QTimer>

namespace {
constexpr int kFlagPerDeviceAutoLogin = 108;
}

void zqEquipmentModel::loginOne(DeviceIteminfo *device)
{
    const qulonglong id = qulonglong(device->m_id);
    if (m_idToDevice.value(id) != device) {
        device->login();
        return;
    }
    if (!m_loginStarts.contains(id))
        m_loginStarts.append(id);
    m_loginStartTimer->start();
}

// Looked up by id when its turn comes: the device may have been deleted, logged in or out meanwhile.
void zqEquipmentModel::startNextLogin()
{
    if (m_loginStarts.isEmpty()) {
        m_loginStartTimer->stop();
        return;
    }
    DeviceIteminfo *device = m_idToDevice.value(m_loginStarts.takeFirst());
    if (device && !hasAdapter(device))
        device->login();
    if (m_loginStarts.isEmpty())
        m_loginStartTimer->stop();
}

void zqEquipmentModel::logoutOne(DeviceIteminfo *device)
{
    m_loginStarts.removeAll(qulonglong(device->m_id));
    device->logout(false, true, true, true);
}

void zqEquipmentModel::startUpLogin()
{
    const bool everyDevice = readUserConfigBool(zqClientConfig::instance()->firstAutoLoginDev);
    if (everyDevice) {
        if (m_allDevices.size() > kLoginAtOnce) {
            m_DevCount = 0;
            m_loginTimer->start();
            return;
        }
        // A snapshot: a login may end in a deletion that changes the list.
        const QList<DeviceIteminfo *> devices = m_allDevices;
        for (DeviceIteminfo *device : devices)
            if (m_rows.contains(device) && !hasAdapter(device))
                loginOne(device);
        return;
    }
    if (!customerFlag(kFlagPerDeviceAutoLogin))
        return;
    int started = 0;
    const QList<DeviceIteminfo *> devices = m_allDevices;
    for (DeviceIteminfo *device : devices) {
        if (hasAdapter(device) || !device->m_autoLogin)
            continue;
        if (started < kLoginAtOnce) {
            ++started;
            loginOne(device);
        } else {
            m_autoLoginQueue.append(device);
        }
    }
    if (m_autoLoginQueue.isEmpty() || m_autoLoginTimer)
        return;
    m_autoLoginTimer = new QTimer(this);
    m_autoLoginTimer->setInterval(kLoginTickMs);
    connect(m_autoLoginTimer, &QTimer::timeout, this, &zqEquipmentModel::autoLoginTick);
    m_autoLoginTimer->start();
}

void zqEquipmentModel::loginDevice()
{
    // The run walks a snapshot of ids, so a device deleted meanwhile drops out without shifting the ones after it;
    // devices added during the run join at its end.
    if (m_DevCount == 0) {
        m_loginIds.clear();
        m_loginIdSet.clear();
    }
    for (auto it = m_idToDevice.cbegin(); it != m_idToDevice.cend(); ++it)
        if (!m_loginIdSet.contains(it.key())) {
            m_loginIdSet.insert(it.key());
            m_loginIds.append(it.key());
        }
    qInfo() << "zqEquipmentModel::loginDevice" << m_loginIds.size();
    for (int n = 0; n < kLoginsPerTick; ++n) {
        if (m_DevCount >= m_loginIds.size()) {
            m_loginTimer->stop();
            m_DevCount = 0;
            return;
        }
        DeviceIteminfo *device = m_idToDevice.value(m_loginIds.at(m_DevCount));
        ++m_DevCount;
        if (device && !hasAdapter(device))
            loginOne(device);
    }
}

void zqEquipmentModel::autoLoginTick()
{
    int started = 0;
    while (!m_autoLoginQueue.isEmpty() && started < kLoginsPerTick) {
        DeviceIteminfo *device = m_autoLoginQueue.takeFirst();
        if (m_rows.contains(device) && !hasAdapter(device) && device->m_autoLogin) {
            loginOne(device);
            ++started;
        }
    }
    if (m_autoLoginQueue.isEmpty())
        m_autoLoginTimer->stop();
}

void zqEquipmentModel::stopLoginTimers()
{
    m_loginTimer->stop();
    m_loginStartTimer->stop();
    m_loginStarts.clear();
    if (m_autoLoginTimer)
        m_autoLoginTimer->stop();
}

void zqEquipmentModel::LoginOrOutDev(bool login)
{
    const bool storeChoice = customerFlag(kFlagPerDeviceAutoLogin);
    bool cloudSeen = false;
    const QList<DeviceIteminfo *> devices = checkedDevices();
    for (DeviceIteminfo *device : devices) {
        if (device->isCloudDevice()) {
            cloudSeen = true;
            continue;
        }
        if (login)
            loginOne(device);
        else
            logoutOne(device);
        if (storeChoice) {
            device->m_autoLogin = login;
            zqEquipmentTable().updateAutoLogin(*device);
        }
    }
    if (cloudSeen)
        zqclientmsgpopup::getInstance()->showMessage(tr("Cloud devices do not support manual login and logout"));
}

void zqEquipmentModel::logoutAllDevices()
{
    for (DeviceIteminfo *device : qAsConst(m_allDevices))
        if (hasAdapter(device))
            logoutOne(device);
}
