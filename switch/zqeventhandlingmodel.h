#pragma once

#include "zqswitchalarmeventtable.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class zqEquipmentModel;

// The events that logged-in PoE switches report, per switch, kept across runs in TSwitchAlarmEvent. Lives on
// the GUI thread.
class zqeventhandlingmodel : public QObject
{
    Q_OBJECT
public:
    explicit zqeventhandlingmodel(zqEquipmentModel *devices, QObject *parent = nullptr);
    ~zqeventhandlingmodel() override;

    // The first call, after the device list has loaded, reads the stored events; later calls keep what is held.
    void load();
    bool isLoaded() const { return m_loaded; }
    void addEvent(DeviceIteminfo *device, const zqSwitchAlarmEvent &event);
    QList<zqSwitchAlarmEvent> events(DeviceIteminfo *device) const { return m_events.value(device); }
    const zqSwitchEventMap &allEvents() const { return m_events; }
    // Writes everything held in place of the stored events, when the main window closes; false when the stored
    // events were left unchanged.
    bool save();

private:
    void dropDevice(quint64 id);

    QPointer<zqEquipmentModel> m_devices;
    zqSwitchEventMap m_events;
    // The ids of the keys, so that the events of a deleted device go without reading its freed record.
    QHash<DeviceIteminfo *, quint64> m_ids;
    bool m_loaded = false;
};
