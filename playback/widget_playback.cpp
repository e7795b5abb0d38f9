#include "widget_playback.h"

#include "zqgroupdata.h"

#include "colormanager.h"

Widget_Playback::Widget_Playback(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void Widget_Playback::showBackupWidget(const QMap<QString, TNDownload_Cut> &cuts, bool ask)
{
    Q_UNUSED(cuts)
    Q_UNUSED(ask)
}

void Widget_Playback::stopPlayback(bool closeFully) { Q_UNUSED(closeFully) }

void Widget_Playback::openDragGroup(zqgroupdata *group) { m_pendingGroup = group; }

zqgroupdata *Widget_Playback::pendingGroup() const { return m_pendingGroup; }

void Widget_Playback::setPageHidden(bool hidden) { m_hidden = hidden; }

void Widget_Playback::windowBaseMoveRes() {}
