#include "zqfacesearch.h"

#include "colormanager.h"

zqfacesearch::zqfacesearch(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
