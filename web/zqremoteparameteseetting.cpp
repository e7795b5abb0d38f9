#include "zqremoteparameteseetting.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "zqclientbaselabel.h"
#include "zqdevicenameform.h"

#include <QCloseEvent>

zqremoteparameteseetting::zqremoteparameteseetting(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
    m_name = zqBuildDeviceNameForm(this);
}

void zqremoteparameteseetting::setDevice(DeviceIteminfo *device)
{
    m_device = device;
    m_name->setText(device ? device->name : QString());
    setWindowTitle(m_name->getText());
}

void zqremoteparameteseetting::closeEvent(QCloseEvent *event)
{
    emit onvifParamClose();
    zqclientbasewidget::closeEvent(event);
}
