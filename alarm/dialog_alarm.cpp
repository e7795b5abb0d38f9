#include "dialog_alarm.h"

#include "colormanager.h"

Dialog_Alarm::Dialog_Alarm(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void Dialog_Alarm::openAlarmlist() {}
