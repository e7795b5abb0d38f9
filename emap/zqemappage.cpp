#include "zqemappage.h"

#include "colormanager.h"

zqemappage::zqemappage(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void zqemappage::saveAndClose() {}
