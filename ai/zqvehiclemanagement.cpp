#include "zqvehiclemanagement.h"

#include "colormanager.h"

zqVehicleManagement::zqVehicleManagement(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void zqVehicleManagement::setPageHidden(bool hidden) { m_hidden = hidden; }
