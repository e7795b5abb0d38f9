#include "zqnettopology.h"

#include "colormanager.h"

zqnettopology::zqnettopology(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
