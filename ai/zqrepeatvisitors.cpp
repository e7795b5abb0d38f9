#include "zqrepeatvisitors.h"

#include "colormanager.h"

zqrepeatvisitors::zqrepeatvisitors(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
