#include "zqlocalsetrecpath.h"

#include "colormanager.h"

zqlocalsetrecpath::zqlocalsetrecpath(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
