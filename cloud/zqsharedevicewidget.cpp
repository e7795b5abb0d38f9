#include "zqsharedevicewidget.h"

#include "colormanager.h"

zqsharedevicewidget::zqsharedevicewidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("zqsharedevicewidget"));
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
}

void zqsharedevicewidget::requestShareDevices()
{
    emit shareDevicesRequested();
}
