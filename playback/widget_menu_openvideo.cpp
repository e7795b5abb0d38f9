#include "widget_menu_openvideo.h"

#include "colormanager.h"

Widget_Menu_OpenVideo::Widget_Menu_OpenVideo(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void Widget_Menu_OpenVideo::init() {}

void Widget_Menu_OpenVideo::addFiles(const QString &path, bool current)
{
    if (path.isEmpty())
        return;
    if (!m_files.contains(path))
        m_files.append(path);
    if (current)
        m_current = path;
}

void Widget_Menu_OpenVideo::closeRsp() { emit doneRequest(-1, nullptr); }
