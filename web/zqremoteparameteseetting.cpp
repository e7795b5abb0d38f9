#include "zqremoteparameteseetting.h"

#include "zqdevicenameform.h"

#include <QCloseEvent>

zqremoteparameteseetting::zqremoteparameteseetting(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_name = zqBuildDeviceNameForm(this);
}

void zqremoteparameteseetting::setDevice(DeviceIteminfo *device)
{
    m_device = device;
    zqShowDeviceName(m_name, device);
}

void zqremoteparameteseetting::closeEvent(QCloseEvent *event)
{
    emit onvifParamClose();
    zqclientbasewidget::closeEvent(event);
}
