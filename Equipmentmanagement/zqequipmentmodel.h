#pragma once

#include <QObject>

// The device list model: every device of the inventory.
class zqEquipmentModel : public QObject
{
    Q_OBJECT
public:
    explicit zqEquipmentModel(QObject *parent = nullptr);
    ~zqEquipmentModel() override;

    int deviceCount() const { return 0; }
    // Logs every device out, stopping its sessions.
    void logoutDevices();

signals:
    // A parameter request has finished; device work deferred meanwhile may go on.
    void CompleteQueryDevInfo();
};
