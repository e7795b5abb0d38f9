#include "accesscontrolwidget.h"

#include "colormanager.h"

accessControlWidget::accessControlWidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}
