#include "widget_remote_advancedsetting.h"

#include "zqdevicenameform.h"

Widget_Remote_AdvancedSetting::Widget_Remote_AdvancedSetting(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_name = zqBuildDeviceNameForm(this);
}

void Widget_Remote_AdvancedSetting::setDevice(DeviceIteminfo *device)
{
    m_device = device;
    zqShowDeviceName(m_name, device);
}
