#include "zqattendancemanagement.h"

#include "colormanager.h"

zqattendancemanagement::zqattendancemanagement(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void zqattendancemanagement::stopWork() {}

void zqattendancemanagement::setPageHidden(bool hidden) { m_hidden = hidden; }

void zqattendancemanagement::windowBaseMoveRes() {}
