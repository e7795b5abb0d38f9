#pragma once

#include <QString>

class QIcon;

// The theme every themed resource path is built from: "theme_dark" for skin 1, "theme_light" otherwise.
void setThemeName(int skinIndex);
QString getThemeName();

// Picture kinds of getResPath.
enum ThemeResKind { kThemePng = 0, kThemeSvg = 1, kThemeGif = 2, kThemeBmp = 3 };

// ":/png/res/" + theme + "/png/" + name, with the kind's extension when asked.
QString getResPath(const QString &name, int kind, bool withExtension = true);
QString getPngPath(const QString &name, bool withExtension = true, const QString &unused = QString());
QString getSvgPath(const QString &name, bool withExtension = true);
QString getGifPath(const QString &name, bool withExtension = true);
QString getBmpPath(const QString &name, bool withExtension = true);

// A file of that name in the folder "skin" beside the executable replaces the theme picture.
QString getSkinImagePath(const QString &fileName);
QIcon getSkinIcon(const QString &fileName);
