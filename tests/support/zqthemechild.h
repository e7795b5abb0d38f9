#pragma once

#include "zqclientconfig.h"
#include "zqtestprocess.h"
#include "zqthemepath.h"

#include <QDir>
#include <QString>

// The child side of zqRunThemeChild, run as "--child <skin> <folder>".
struct zqThemeChild
{
    int skin = 0;
    QString folder;
    QString theme() const { return zqThemeTitle(skin); }
};

// Stores the skin in the user settings, applies it as the theme and makes the picture folder; call it once the
// settings are named.
inline zqThemeChild zqStartThemeChild(char **argv)
{
    zqThemeChild child{QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3])};
    getUserConfig()->setValue(zqClientConfig::instance()->skinIndex.key, child.skin);
    getUserConfig()->sync();
    setThemeName(child.skin);
    QDir().mkpath(child.folder);
    return child;
}
