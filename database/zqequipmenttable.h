#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>

class DeviceIteminfo;
class zqchanneldata;
class zqdatabase;
class zqgroupdata;

// One device to add with its device group and channels.
struct zqDeviceAddEntry
{
    DeviceIteminfo *device = nullptr;
    zqgroupdata *deviceGroup = nullptr;
    QList<zqchanneldata *> channels;
    QJsonObject extra;
};
typedef QMap<quint32, zqDeviceAddEntry> zqDeviceAddItems;

// The devices to add under one group of the tree.
struct zqGroupAddEntry
{
    zqgroupdata *group = nullptr;
    bool isNew = false;
    zqDeviceAddItems devices;
};
typedef QMap<quint32, zqGroupAddEntry> zqDeviceAddCollection;

// Table TDevice on "base": the device inventory, written together with the device groups and channels.
// Result events are 1030 (1 update, 2 delete, 3 query, 4 add). While g_useLocalDb is false no operation
// touches the database or posts an event.
class zqEquipmentTable : public QObject
{
    Q_OBJECT
public:
    explicit zqEquipmentTable(QObject *parent = nullptr);

    // Queued: appends the devices of the login mode to the caller's list on the worker, then posts the event.
    void queryDevices(QList<DeviceIteminfo *> *devices, QObject *receiver, int loginMode);
    // Queued: the add jobs read the caller's collection when they run and write the new IDs into its records;
    // the caller leaves it alone until the event arrives.
    void addDevice(zqDeviceAddCollection *collection, QObject *receiver);
    void addDeviceItem(zqDeviceAddItems *items, QObject *receiver);
    // Blocking; false when the row was not written (a user name or password too long to store included).
    bool updateDevice(DeviceIteminfo &device);
    void updateDeviceAsync(const DeviceIteminfo &device, QObject *receiver);
    void updateAutoLogin(const DeviceIteminfo &device);
    void updateIgnoreHddAlarm(const QMap<qint64, bool> &flags);
    void deleteDevice(const QList<quint64> &groupIds, const QList<quint64> &deviceIds, const QList<quint64> &channelIds,
                      QObject *receiver, const QList<qint64> &passBack);
    void deleteDevices(const QList<quint64> &groupIds, const QList<quint64> &deviceIds,
                       const QList<quint64> &channelIds, QObject *receiver);
    void deleteDeviceItem(const QList<quint64> &groupIds, quint64 deviceId, const QList<quint64> &channelIds,
                          QObject *receiver, const QList<qint64> &passBack);

    // Inside jobs of "base". addDeviceInJob sets the device's ID; true when the connection is null.
    static bool addDeviceInJob(DeviceIteminfo &device, zqdatabase *db);
    static bool addOldDeviceInJob(DeviceIteminfo &device, zqdatabase *db);

    // Start-up schema upgrade inside the schema job of "base"; false when a step failed.
    static bool checkTable(zqdatabase *db);

    // Legacy migration: reads "dovrel security"; stores the devices with their IDs, group 2 replaced by the
    // substitute id, and deletes them.
    void queryOldDevices(QList<DeviceIteminfo *> &devices);
    bool addOldDevices(QList<DeviceIteminfo *> &devices, int substituteGroupId);
};
