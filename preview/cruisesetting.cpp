#include "cruisesetting.h"

#include "colormanager.h"

CruiseSetting::CruiseSetting(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
