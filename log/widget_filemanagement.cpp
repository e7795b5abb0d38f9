#include "widget_filemanagement.h"

#include "colormanager.h"

Widget_FileManagement::Widget_FileManagement(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
