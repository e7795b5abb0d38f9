#include "zqfaceid.h"

#include "colormanager.h"

zqfaceid::zqfaceid(int mode, DeviceIteminfo *device, QWidget *parent)
    : zqclientbasewidget(parent), m_mode(mode), m_device(device)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
