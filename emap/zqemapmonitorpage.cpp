#include "zqemapmonitorpage.h"

#include "colormanager.h"

zqemapmonitorpage::zqemapmonitorpage(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
