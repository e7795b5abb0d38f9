#pragma once

#include "zqclientbasewidget.h"

#include <QPointer>

class DeviceIteminfo;
class zqclientsvgpushbtn;

// The deterrence-light panel of one customer's live page, shown above a light button of the device-control
// strip: it shows whether the light is on and switches it. Type 0 is the floodlight, 1 the red and blue light.
// It sends nothing itself: the page turns openLight into the device request.
class zqlightwidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kFloodLight = 0;
    static constexpr int kRedBlueLight = 1;

    explicit zqlightwidget(QWidget *parent = nullptr);

    void setPageType(int type) { m_type = type; }
    int pageType() const { return m_type; }
    // Binds the panel to a device's channel; a null device does nothing.
    void setDevice(DeviceIteminfo *device, int channel);
    DeviceIteminfo *device() const;
    int channel() const { return m_channel; }
    // The state the device reported; emits nothing.
    void setState(bool on);
    bool state() const { return m_on; }
    zqclientsvgpushbtn *switchButton() const { return m_switch; }

signals:
    void openLight(bool open, int type);

private:
    void showState();

    zqclientsvgpushbtn *m_switch = nullptr;
    QPointer<DeviceIteminfo> m_device;
    int m_channel = -1;
    int m_type = kFloodLight;
    bool m_on = false;
};
