#pragma once

#include "zqclientbasewidget.h"

class DeviceIteminfo;
class zqclientbaselabel;

// The remote advanced settings window of one device; deleted when closed. It shows the device's name until
// its pages are built.
class Widget_Remote_AdvancedSetting : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Widget_Remote_AdvancedSetting(QWidget *parent = nullptr);

    void setDevice(DeviceIteminfo *device);
    DeviceIteminfo *device() const { return m_device; }

private:
    DeviceIteminfo *m_device = nullptr;
    zqclientbaselabel *m_name = nullptr;
};
