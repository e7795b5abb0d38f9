#include "zqclientbasetab.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitcommon.h"

zqclientbasetab::zqclientbasetab(QWidget *parent)
    : QPushButton(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_baseFont.setFamily(IFontConfig::getInstance()->getFontFamily(57));
    m_baseFont.setPixelSize(14);
    setBaseSize(134, 32);
    setCheckable(true);
}

void zqclientbasetab::setPosition(int position)
{
    if (position == 0)
        setObjectName(QStringLiteral("left"));
    else if (position == 1)
        setObjectName(QStringLiteral("right"));
}

void zqclientbasetab::updateStyleSheet(double s)
{
    const QString sheet =
        QStringLiteral("QPushButton{background-color: %2;border: %4px solid %3;color: %3;font-size:%6px;}QPushButton:"
                       "checked{background-color: %3;color: %1;}QPushButton#left{border-top-left-radius: %5px;border-"
                       "bottom-left-radius: %5px;}QPushButton#right{border-top-right-radius: %5px;border-bottom-right-"
                       "radius: %5px;}QPushButton:disabled{border: 0px;background-color: %7;color: %8;}")
            .arg(ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT),
                 ColorManager::getColorName(ColorManager::CN_CONTAINER_BACKGROUND),
                 ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK), QString::number(1 * s, 'g', 6),
                 QString::number(16 * s, 'g', 6), QString::number(14 * s, 'g', 6),
                 ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE),
                 ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT_DISABLE));
    kitApplyStyleSheet(this, sheet);
}

void zqclientbasetab::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(14 * s));
    setFont(f);
    updateStyleSheet(s);
}

// In an exclusive group a click checks an unchecked tab and leaves a checked one checked.
void zqclientbasetab::mouseReleaseEvent(QMouseEvent *event)
{
    setChecked(!isChecked());
    QPushButton::mouseReleaseEvent(event);
}
