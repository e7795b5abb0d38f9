#include "widget_cloud_group.h"

#include "colormanager.h"

Widget_Cloud_Group::Widget_Cloud_Group(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("Widget_Cloud_Group"));
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
}

void Widget_Cloud_Group::getSharedGrpUser()
{
    emit sharedGroupUsersRequested();
}
