#include "zqclienttabbar.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QFontMetricsF>

ZQClientTabBar::ZQClientTabBar(QWidget *parent)
    : QTabBar(parent)
{
    m_measureFont = IFontConfig::getInstance()->getDefaultFont();
    m_measureFont.setPixelSize(16);
    m_measureFont.setFamily(IFontConfig::getInstance()->getFontFamily(57));
}

QSize ZQClientTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    int buttons = 0;
    for (QTabBar::ButtonPosition side : {QTabBar::RightSide, QTabBar::LeftSide}) {
        if (QWidget *button = tabButton(index, side))
            buttons += button->width();
    }
    const double text = QFontMetricsF(m_measureFont).horizontalAdvance(tabText(index)) + 4;
    size.setWidth(int(m_scale * qMax(m_tabWidth, text) + buttons));
    return size;
}

void ZQClientTabBar::setScale(double s)
{
    m_scale = s;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(s);
    }
    updateStyleSheet(s);
}

void ZQClientTabBar::updateStyleSheet(double s)
{
    QString sheet = QStringLiteral("QTabBar::tear{width: 0px;}");
    sheet += QStringLiteral("QTabBar::scroller {width: %1px;}").arg(40 * s);
    sheet += QStringLiteral("QTabBar QToolButton{border: none;}");
    sheet += QStringLiteral("QTabBar QToolButton::left-arrow {image: url(%1);}QTabBar QToolButton::right-arrow {image: url(%2);}")
                 .arg(getSvgPath(QStringLiteral("common/LeftArrow")), getSvgPath(QStringLiteral("common/RightArrow")));
    sheet += QStringLiteral("QTabBar QToolButton::left-arrow, QTabBar QToolButton::right-arrow{background-color: %1;}")
                 .arg(ColorManager::getColorName(ColorManager::CN_THEME_BACKGROUND));
    sheet += QStringLiteral("QTabBar QToolButton::left-arrow:hover,QTabBar QToolButton::left-arrow:pressed,QTabBar "
                            "QToolButton::right-arrow:hover,QTabBar QToolButton::right-arrow:pressed{background-color: %1;}")
                 .arg(ColorManager::getColorName(ColorManager::CN_THEME_LIGHT));
    sheet += QStringLiteral("QTabBar QToolButton::left-arrow:disabled, QTabBar QToolButton::right-arrow:disabled{"
                            "background-color: %1;}")
                 .arg(ColorManager::getColorName(ColorManager::CN_THEME_BACKGROUND));
    kitApplyStyleSheet(this, sheet);
}
