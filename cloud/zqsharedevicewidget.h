#pragma once

#include "zqclientbasewidget.h"

// The page of the devices the account shares with friends. GUI thread.
class zqsharedevicewidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqsharedevicewidget(QWidget *parent = nullptr);

    // Asks the cloud for the shared devices.
    void requestShareDevices();

signals:
    void shareDevicesRequested();
    // A change of the shares was saved.
    void SendModifyFinishedSig();
};
