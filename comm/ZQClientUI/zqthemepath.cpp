#include "zqthemepath.h"

namespace {
QString &themeName()
{
    static QString name = QStringLiteral("theme_light");
    return name;
}
} // namespace

void setThemeName(int skinIndex)
{
    themeName() = skinIndex == 1 ? QStringLiteral("theme_dark") : QStringLiteral("theme_light");
}

QString getThemeName() { return themeName(); }
