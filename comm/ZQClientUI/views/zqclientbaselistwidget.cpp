#include "zqclientbaselistwidget.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientscrollbar.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

zqclientbaselistwidget::zqclientbaselistwidget(QWidget *parent)
    : QListWidget(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_background = ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND);
    m_text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_hoverBackground = ColorManager::getColorName(ColorManager::CN_THEME_LIGHT);
    m_hoverText = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_alternate = ColorManager::getColorName(ColorManager::CN_TABLEVIEWITEM_BACKGROUND_ALTERNATE);
    setHorizontalScrollBar(new zqclientscrollbar(this));
    setVerticalScrollBar(new zqclientscrollbar(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void zqclientbaselistwidget::updateStyleSheet(double s)
{
    QString sheet = QStringLiteral("QListWidget{background-color: %1;border:0px;outline: 0px;color: %2}").arg(m_background, m_text);
    sheet += QStringLiteral("QListWidget::item{height:%1px;}").arg(m_itemHeight * s);
    if (m_paddingLeft > 0)
        sheet += QStringLiteral("QListWidget::item{background-color: %1;padding-left: %2px;}")
                     .arg(m_background)
                     .arg(m_paddingLeft * s);
    sheet += QStringLiteral("QListWidget::item:hover,QListWidget::item:selected{background-color: %1;color: %2;}")
                 .arg(m_hoverBackground, m_hoverText);
    if (alternatingRowColors())
        sheet += QStringLiteral("QListWidget{alternate-background-color: %1;}").arg(m_alternate);
    sheet += QStringLiteral("QListWidget::indicator{width: %1px; height: %1px;}").arg(20 * s);
    sheet += QStringLiteral("QListWidget:indicator{image: url(%1);}QListWidget:indicator:checked{image: url(%2);}"
                            "QListWidget:indicator:indeterminate{image: url(%3);}")
                 .arg(getSvgPath(QStringLiteral("playback/Checkbox_unselected")),
                      getSvgPath(QStringLiteral("playback/Checkbox_selected")),
                      getSvgPath(QStringLiteral("playback/Checkbox_partialselected")));
    kitApplyStyleSheet(this, sheet);
}

void zqclientbaselistwidget::setScale(double s)
{
    if (kitIsZero(s) || kitSameScale(m_scale, s))
        return;
    m_scale = s;
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    if (IWidgetBase *bar = kitWidgetBase(horizontalScrollBar()))
        bar->setScale(s);
    if (IWidgetBase *bar = kitWidgetBase(verticalScrollBar()))
        bar->setScale(s);
    for (int row = 0; row < count(); ++row) {
        if (IWidgetBase *kit = kitWidgetBase(itemWidget(item(row))))
            kit->setScale(s);
    }
    setIconSize(QSize(qRound(m_baseIconSize.width() * s), qRound(m_baseIconSize.height() * s)));
    updateStyleSheet(s);
}
