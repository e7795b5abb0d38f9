#include "zqclientbaselistview.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientscrollbar.h"
#include "zqkitcommon.h"

zqclientbaselistview::zqclientbaselistview(QWidget *parent)
    : QListView(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_background = ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND);
    m_text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_hoverBackground = ColorManager::getColorName(ColorManager::CN_THEME_LIGHT);
    m_hoverText = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_borderColor = ColorManager::getColorName(ColorManager::CN_INPUTWIDGET_BORDER);
    setHorizontalScrollBar(new zqclientscrollbar(this));
    setVerticalScrollBar(new zqclientscrollbar(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void zqclientbaselistview::updateStyleSheet(double s)
{
    QString sheet = QStringLiteral("QListView{background-color: %1;border: %3px solid %4;outline: 0px;color: %2;"
                                   "border-radius: %5px;}")
                        .arg(m_background, m_text, QString::number(m_borderWidth * s, 'g', 6), m_borderColor,
                             QString::number(m_borderRadius * s, 'g', 6));
    sheet += QStringLiteral("QListView::item{height:%1px;border-radius: %2px;}").arg(m_itemHeight * s).arg(m_borderRadius * s);
    if (m_paddingLeft > 0)
        sheet += QStringLiteral("QListView::item{background-color: %1;padding-left: %2px;}")
                     .arg(m_background)
                     .arg(m_paddingLeft * s);
    sheet += QStringLiteral("QListView::item:hover,QListView::item:selected{background-color: %1;color: %2;}")
                 .arg(m_hoverBackground, m_hoverText);
    kitApplyStyleSheet(this, sheet);
}

void zqclientbaselistview::setScale(double s)
{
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
    if (IWidgetBase *kit = kitWidgetBase(model()))
        kit->setScale(s);
    if (IWidgetBase *kit = kitWidgetBase(itemDelegate()))
        kit->setScale(s);
    if (IWidgetBase *editor = kitWidgetBase(findChild<QWidget *>(QStringLiteral("Editor"))))
        editor->setScale(s);
    updateStyleSheet(s);
}
