#include "zqequipmentmanagement.h"

#include "colormanager.h"

zqEquipmentmanagement::zqEquipmentmanagement(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void zqEquipmentmanagement::showAddPage(bool automatic) { m_addPage = automatic ? LanSearch : DeviceTable; }
