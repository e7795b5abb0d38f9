#include "widget_remote_advancedsetting.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "zqclientbaselabel.h"
#include "zqdevicenameform.h"

Widget_Remote_AdvancedSetting::Widget_Remote_AdvancedSetting(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
    m_name = zqBuildDeviceNameForm(this);
}

void Widget_Remote_AdvancedSetting::setDevice(DeviceIteminfo *device)
{
    m_device = device;
    m_name->setText(device ? device->name : QString());
    setWindowTitle(m_name->getText());
}
