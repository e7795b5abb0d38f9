#include "zqthemepath.h"

#include "zqkitcommon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

namespace {
QString &themeName()
{
    static QString name = QStringLiteral("theme_light");
    return name;
}

QString themeFolder() { return QStringLiteral(":/png/res/") + themeName() + QStringLiteral("/png/"); }
} // namespace

void setThemeName(int skinIndex)
{
    themeName() = skinIndex == 1 ? QStringLiteral("theme_dark") : QStringLiteral("theme_light");
}

QString getThemeName() { return themeName(); }

QString getResPath(const QString &name, int kind, bool withExtension)
{
    kitInitResources();
    static const char *const extensions[] = {".png", ".svg", ".gif", ".bmp"};
    QString path = themeFolder() + name;
    if (withExtension && kind >= 0 && kind <= kThemeBmp)
        path += QLatin1String(extensions[kind]);
    return path;
}

QString getPngPath(const QString &name, bool withExtension, const QString &unused)
{
    Q_UNUSED(unused)
    return getResPath(name, kThemePng, withExtension);
}

QString getSvgPath(const QString &name, bool withExtension) { return getResPath(name, kThemeSvg, withExtension); }
QString getGifPath(const QString &name, bool withExtension) { return getResPath(name, kThemeGif, withExtension); }
QString getBmpPath(const QString &name, bool withExtension) { return getResPath(name, kThemeBmp, withExtension); }

QString getSkinImagePath(const QString &fileName)
{
    kitInitResources();
    const QString local = QCoreApplication::applicationDirPath() + QStringLiteral("/skin/") + fileName;
    if (QFileInfo::exists(local))
        return local;
    return themeFolder() + fileName;
}

QIcon getSkinIcon(const QString &fileName) { return QIcon(getSkinImagePath(fileName)); }
