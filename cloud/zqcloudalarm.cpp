#include "zqcloudalarm.h"

#include "colormanager.h"

zqcloudalarm::zqcloudalarm(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
