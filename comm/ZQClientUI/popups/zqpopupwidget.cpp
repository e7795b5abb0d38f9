#include "zqpopupwidget.h"

#include "colormanager.h"

zqpopupwidget::zqpopupwidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
}
