#pragma once

#include "zqclientbasewidget.h"

class DeviceIteminfo;

// The face-recognition page ("Face_ID"): mode 1 is the page of the main window; a device narrows it to
// that device.
class zqfaceid : public zqclientbasewidget
{
    Q_OBJECT
public:
    zqfaceid(int mode, DeviceIteminfo *device, QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    DeviceIteminfo *device() const { return m_device; }

private:
    int m_mode;
    DeviceIteminfo *m_device;
};
