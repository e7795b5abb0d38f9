#include "widget_localplayback.h"

#include "colormanager.h"

Widget_LocalPlayback::Widget_LocalPlayback(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void Widget_LocalPlayback::stopAllVideos(bool closeFully) { Q_UNUSED(closeFully) }

void Widget_LocalPlayback::closeFloatingPanel() {}

void Widget_LocalPlayback::stopPlaying(bool hidden) { Q_UNUSED(hidden) }
