#include "zqclientthemewidget.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqkitcommon.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QtMath>

zqclientthemewidget::zqclientthemewidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    m_colours = QStringList{ColorManager::getColorName(ColorManager::CN_SUBMODULE_TITLE_SQUARE_BG),
                            ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT)};
    setBaseHeight(36);
    m_square = new zqclientbaselabel(this);
    m_square->setBaseSize(12, 12);
    m_square->setBackgroundColor(QColor(m_colours[0]));
    m_title = new zqclientbaselabel(this);
    m_title->setBaseHeight(24);
    m_title->setTextColor(QColor(m_colours[1]));
    m_title->setFontPixelSize(16);
    m_title->setFontWeight(57);
    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_square);
    m_layout->addWidget(m_title);
    m_layout->addStretch(1);
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(12, 0, 12, 0);
}

void zqclientthemewidget::setText(const QString &text)
{
    m_text = text;
    m_title->setText(text);
}

void zqclientthemewidget::setSquareColor(const QString &colour)
{
    m_colours[0] = colour;
    m_square->setBackgroundColor(QColor(colour));
}

int zqclientthemewidget::titleWidth() const
{
    double width = m_square->baseWidth() + 24 + 6;
    if (!m_text.isEmpty())
        width += QFontMetricsF(m_title->getBaseFont()).horizontalAdvance(m_text);
    return int(std::ceil(width));
}

void zqclientthemewidget::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, QStringLiteral("zqclientthemewidget{background-color: %1;border-top-left-radius: %2px;"
                                            "border-top-right-radius: %2px;border-bottom-left-radius: 0px;"
                                            "border-bottom-right-radius: 0px;border: %3px solid %4;}")
                                 .arg(ColorManager::getColorName(ColorManager::CN_SUBMODULE_TITLE_BG))
                                 .arg(m_radius * s)
                                 .arg(m_borderWidth * s)
                                 .arg(ColorManager::getColorName(ColorManager::CN_SUBMODULE_BORDER)));
}
