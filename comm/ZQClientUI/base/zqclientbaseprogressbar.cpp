#include "zqclientbaseprogressbar.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitcommon.h"

zqclientbaseprogressbar::zqclientbaseprogressbar(QWidget *parent)
    : QProgressBar(parent)
{
    setBaseSize(0, 10);
    m_background = ColorManager::getColorName(ColorManager::CN_PROGRESSBAR_BG);
    m_chunk = ColorManager::getColorName(ColorManager::CN_PROGRESSBAR_CHUNK);
    m_textColor = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
}

void zqclientbaseprogressbar::setColors(const QColor &background, const QColor &chunk)
{
    m_background = background.name(QColor::HexArgb);
    m_chunk = chunk.name(QColor::HexArgb);
}

void zqclientbaseprogressbar::updateStyleSheet(double x)
{
    QString sheet = QStringLiteral("QProgressBar, QProgressBar::chunk{border-radius: %1px;}").arg(m_radius * x);
    sheet += QStringLiteral("QProgressBar{color: %1;}").arg(m_textColor);
    if (!m_background.isEmpty())
        sheet += QStringLiteral("QProgressBar{background-color: %1;}").arg(m_background);
    if (!m_chunk.isEmpty())
        sheet += QStringLiteral("QProgressBar::chunk{background-color: %1;}").arg(m_chunk);
    kitApplyStyleSheet(this, sheet);
}

void zqclientbaseprogressbar::setScale(double x)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * x));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * x));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * x));
    setFont(f);
    updateStyleSheet(x);
}
