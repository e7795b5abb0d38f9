#include "zqclientbasetreeview.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientscrollbar.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QHeaderView>

zqclientbasetreeview::zqclientbasetreeview(QWidget *parent)
    : QTreeView(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_background = ColorManager::getColorName(ColorManager::CN_DEVICE_TREE_BG);
    m_text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_hover = ColorManager::getColorName(ColorManager::CN_THEME_LIGHT);
    m_border = ColorManager::getColorName(ColorManager::CN_SUBMODULE_BORDER);
    setHorizontalScrollBar(new zqclientscrollbar(this));
    setVerticalScrollBar(new zqclientscrollbar(this));
    setAnimated(true);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setFocusPolicy(Qt::NoFocus);
}

void zqclientbasetreeview::updateStyleSheet(double s)
{
    QString sheet = QStringLiteral("QTreeView {border:none;background: %1;show-decoration-selected: 1;border:%2px solid %3;"
                                   "border-radius: %4px;}")
                        .arg(m_background)
                        .arg(m_borderWidth)
                        .arg(m_border)
                        .arg(m_borderRadius);
    sheet += QStringLiteral("QTreeView::item {height: %1px;border: none;color: %2;background: %3;}")
                 .arg(m_itemHeight * s)
                 .arg(m_text, m_background);
    sheet += QStringLiteral("QTreeView::item:hover,QTreeView::item:selected,QTreeView::branch:hover,"
                            "QTreeView::branch:selected{color: %1;background: %2;}")
                 .arg(m_text, m_hover);
    sheet += QStringLiteral("QTreeView::branch:closed:has-children{image: url(%1);}")
                 .arg(getSvgPath(QStringLiteral("Equipmentmanagement/Scrollbar_right")));
    sheet += QStringLiteral("QTreeView::branch:open:has-children{image: url(%1);}")
                 .arg(getSvgPath(QStringLiteral("Equipmentmanagement/Scrollbar_down")));
    sheet += QStringLiteral("QTreeView::indicator{width: %1px; height: %1px;}").arg(20 * s);
    sheet += QStringLiteral("QTreeView::indicator:unchecked{image: url(%1);}")
                 .arg(getSvgPath(QStringLiteral("playback/Checkbox_unselected")));
    sheet += QStringLiteral("QTreeView::indicator:checked{image: url(%1);}")
                 .arg(getSvgPath(QStringLiteral("playback/Checkbox_selected")));
    sheet += QStringLiteral("QTreeView::indicator:indeterminate{image: url(%1);}")
                 .arg(getSvgPath(QStringLiteral("playback/Checkbox_partialselected")));
    kitApplyStyleSheet(this, sheet);
    setIndentation(int(s * m_indentation));
}

void zqclientbasetreeview::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    setIconSize(QSize(qRound(m_baseIconSize.width() * s), qRound(m_baseIconSize.height() * s)));
    if (IWidgetBase *bar = kitWidgetBase(horizontalScrollBar()))
        bar->setScale(s);
    if (IWidgetBase *bar = kitWidgetBase(verticalScrollBar()))
        bar->setScale(s);
    if (IWidgetBase *kit = kitWidgetBase(model()))
        kit->setScale(s);
    if (IWidgetBase *kit = kitWidgetBase(itemDelegate()))
        kit->setScale(s);
    for (const char *name : {"Editor", "Menu"}) {
        if (IWidgetBase *kit = kitWidgetBase(findChild<QWidget *>(QLatin1String(name))))
            kit->setScale(s);
    }
    updateStyleSheet(s);
}

void zqclientbasetreeview::mousePressEvent(QMouseEvent *event)
{
    // A drag that ended outside the view leaves its state behind; a new press starts afresh.
    if (state() == QAbstractItemView::DraggingState || state() == QAbstractItemView::DragSelectingState)
        setState(QAbstractItemView::NoState);
    QTreeView::mousePressEvent(event);
}
