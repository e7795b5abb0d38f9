#include "zqclienttabwidget.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclienttabbar.h"
#include "zqkitcommon.h"

namespace {
// A widget that is a kit widget takes the scale; otherwise its direct kit children do.
void scaleWidget(QWidget *widget, double s)
{
    if (!widget)
        return;
    if (IWidgetBase *kit = kitWidgetBase(widget)) {
        kit->setScale(s);
        return;
    }
    for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(s);
    }
}
} // namespace

zqclienttabwidget::zqclienttabwidget(QWidget *parent)
    : QTabWidget(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_baseFont.setPixelSize(14);
    m_selectedColor = ColorManager::getColorName(ColorManager::CN_THEME);
    m_tabBar = new ZQClientTabBar(this);
    setTabBar(m_tabBar);
    setBaseSize(0, 0);
    setUsesScrollButtons(true);
}

void zqclienttabwidget::setTabWidth(double width) { m_tabBar->setTabWidth(width); }
void zqclienttabwidget::setSelectedColor(const QColor &color) { m_selectedColor = color.name(QColor::HexArgb); }

void zqclienttabwidget::updateStyleSheet(double s)
{
    QString sheet = QStringLiteral("QTabWidget::tab-bar{subcontrol-position:left;}QTabWidget::pane{border-top: %2px solid %3;"
                                   "position: absolute;background-color: %1;}QTabWidget::tab-bar{alignment: center;}")
                        .arg(ColorManager::getColorName(ColorManager::CN_CONTAINER_BACKGROUND))
                        .arg(2 * s)
                        .arg(ColorManager::getColorName(ColorManager::CN_TABBAR_TEXT_BORDER_BOTTOM));
    sheet += QStringLiteral("QTabBar::tab {background: %1;padding: %2px;height: %3px;color:%4;}")
                 .arg(ColorManager::getColorName(ColorManager::CN_THEME_BACKGROUND))
                 .arg(2 * s)
                 .arg(34 * s)
                 .arg(ColorManager::getColorName(ColorManager::CN_TABBAR_TEXT_NORMAL));
    sheet += QStringLiteral("QTabBar::tab:selected, QTabBar::tab:hover {font-weight: Medium;font-size: %4px;color: %1;}"
                            "QTabBar::tab:selected{border-bottom: %2px solid %3;}")
                 .arg(ColorManager::getColorName(ColorManager::CN_TABBAR_TEXT_SELECT))
                 .arg(3 * s)
                 .arg(m_selectedColor)
                 .arg((m_baseFont.pixelSize() + 2) * s);
    kitApplyStyleSheet(this, sheet);
}

void zqclienttabwidget::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(14 * s));
    setFont(f);
    m_tabBar->setFont(f);
    for (int i = 0; i < count(); ++i)
        scaleWidget(widget(i), s);
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::BottomRightCorner})
        scaleWidget(cornerWidget(corner), s);
    updateStyleSheet(s);
    m_tabBar->setScale(s);
}
