#include "zqfaceconfig.h"

#include "colormanager.h"

zqfaceconfig::zqfaceconfig(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
