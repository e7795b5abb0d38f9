#include "zqlogpage.h"

#include "colormanager.h"

zqlogpage::zqlogpage(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
