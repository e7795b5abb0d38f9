#include "widget_device_health.h"

#include "colormanager.h"

Widget_Device_Health::Widget_Device_Health(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("Widget_Device_Health"));
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
}
