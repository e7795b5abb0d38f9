#include "zqlocalrecordschedule.h"

#include "colormanager.h"

zqlocalrecordschedule::zqlocalrecordschedule(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
