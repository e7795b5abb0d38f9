#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class DeviceIteminfo;
class QTimer;

// The device list model: every device of the inventory.
class zqEquipmentModel : public QObject
{
    Q_OBJECT
public:
    explicit zqEquipmentModel(QObject *parent = nullptr);
    ~zqEquipmentModel() override;

    int deviceCount() const { return m_devices.size(); }
    // Logs every device out, stopping its sessions.
    void logoutDevices();

    // The model owns the device from here; false when its id is taken.
    bool addDevice(DeviceIteminfo *device);
    // Null for an id that is not there.
    DeviceIteminfo *getDeviceById(quint64 id) const;
    // Every device of the inventory, by ascending id.
    QList<DeviceIteminfo *> getDevList() const;
    // The parameter bridge's handle of a logged-in device, asked before the device is deleted.
    void setDeviceHandle(quint64 id, void *handle);
    // Removes the device from the map at once; deletes it now, or once the parameter bridge no longer runs a
    // call on it. False when the id is not there.
    bool deleteDevice(quint64 id);
    int pendingDeletions() const { return m_deferred.size(); }

signals:
    // A parameter request has finished; device work deferred meanwhile may go on.
    void CompleteQueryDevInfo();
    void deviceDeleted(quint64 id);

private:
    struct Entry
    {
        DeviceIteminfo *device = nullptr;
        void *handle = nullptr;
    };
    void deleteDeferred();
    static bool isBusy(const Entry &entry);

    QHash<quint64, Entry> m_devices;
    QList<QPair<quint64, Entry>> m_deferred;
    // The finished signal comes only in local-account mode, so the deferred ones are also retried on a clock.
    QTimer *m_retry = nullptr;
};
