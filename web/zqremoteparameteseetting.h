#pragma once

#include "zqclientbasewidget.h"

class DeviceIteminfo;
class zqclientbaselabel;

// The parameter window of an ONVIF device; deleted when closed. It shows the device's name until its pages
// are built.
class zqremoteparameteseetting : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqremoteparameteseetting(QWidget *parent = nullptr);

    void setDevice(DeviceIteminfo *device);
    DeviceIteminfo *device() const { return m_device; }

signals:
    void onvifParamClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DeviceIteminfo *m_device = nullptr;
    zqclientbaselabel *m_name = nullptr;
};
