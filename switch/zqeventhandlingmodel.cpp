#include "zqeventhandlingmodel.h"

#include "deviceiteminfo.h"
#include "zqequipmentmodel.h"

zqeventhandlingmodel::zqeventhandlingmodel(zqEquipmentModel *devices, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
{
    if (devices)
        connect(devices, &zqEquipmentModel::deviceDeleted, this, &zqeventhandlingmodel::dropDevice);
}

zqeventhandlingmodel::~zqeventhandlingmodel() = default;

void zqeventhandlingmodel::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    zqswitchalarmeventtable table;
    table.checkTable();
    zqEquipmentModel *devices = m_devices.data();
    const zqSwitchEventMap stored = table.queryEvents(
        devices ? std::function<DeviceIteminfo *(quint64)>([devices](quint64 id) { return devices->findDevById(id); })
                : nullptr);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        m_events[it.key()] += it.value();
        m_ids.insert(it.key(), quint64(it.key()->m_id));
    }
}

void zqeventhandlingmodel::addEvent(DeviceIteminfo *device, const zqSwitchAlarmEvent &event)
{
    if (!device)
        return;
    m_events[device].append(event);
    m_ids.insert(device, quint64(device->m_id));
}

bool zqeventhandlingmodel::save() { return zqswitchalarmeventtable().addAlarmEvent(m_events); }

void zqeventhandlingmodel::dropDevice(quint64 id)
{
    for (auto it = m_ids.begin(); it != m_ids.end();) {
        if (it.value() == id) {
            m_events.remove(it.key());
            it = m_ids.erase(it);
        } else {
            ++it;
        }
    }
}
