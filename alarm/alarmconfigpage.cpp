#include "alarmconfigpage.h"

#include "colormanager.h"

AlarmConfigPage::AlarmConfigPage(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
