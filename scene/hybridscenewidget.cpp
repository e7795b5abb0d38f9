#include "hybridscenewidget.h"

#include "colormanager.h"

HybridSceneWidget::HybridSceneWidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void HybridSceneWidget::setPageHidden(bool hidden) { m_hidden = hidden; }
