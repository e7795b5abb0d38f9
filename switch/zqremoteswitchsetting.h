#pragma once

#include "widget_dialogbase.h"

class DeviceIteminfo;

// Content of the settings dialog of one logged-in PoE switch. It shows the switch's name until its pages
// are built.
class zqremoteswitchsetting : public Widget_DialogBase
{
    Q_OBJECT
public:
    zqremoteswitchsetting(DeviceIteminfo *device, QWidget *parent = nullptr);

    DeviceIteminfo *device() const { return m_device; }

private:
    DeviceIteminfo *m_device;
};
