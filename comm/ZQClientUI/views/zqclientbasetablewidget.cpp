#include "zqclientbasetablewidget.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientscrollbar.h"
#include "zqkitcommon.h"

#include <QHeaderView>

zqclientbasetablewidget::zqclientbasetablewidget(QWidget *parent)
    : QTableWidget(parent)
{
    m_background = ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND);
    m_alternate = ColorManager::getColorName(ColorManager::CN_TABLEVIEWITEM_BACKGROUND_ALTERNATE);
    m_selection = ColorManager::getColorName(ColorManager::CN_THEME_LIGHT);
    m_headerText = ColorManager::getColorName(ColorManager::CN_HEADERVIEW_TEXT);
    m_headerBackground = ColorManager::getColorName(ColorManager::CN_HEADERVIEW_BACKGROUND);
    m_headerBorder = ColorManager::getColorName(ColorManager::CN_TABLEVIEW_HEADER_BORDER);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    setFont(m_baseFont);
    setHorizontalScrollBar(new zqclientscrollbar(this));
    setVerticalScrollBar(new zqclientscrollbar(this));
    verticalHeader()->setMinimumSectionSize(int(34 * 0.5));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setDefaultSectionSize(34);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
}

void zqclientbasetablewidget::setCenterItem(int row, int column, QTableWidgetItem *item)
{
    item->setTextAlignment(Qt::AlignCenter);
    setItem(row, column, item);
}

void zqclientbasetablewidget::setColumnWidths(const QList<int> &widths, bool applyNow)
{
    kitSetTableColumnWidths(this, m_columnWidths, widths, applyNow, m_scale);
}

void zqclientbasetablewidget::setRowHeight(double height)
{
    m_rowHeight = height;
    verticalHeader()->setMinimumSectionSize(int(height * 0.5));
}

void zqclientbasetablewidget::updateStyleSheet(double s)
{
    QString header = QStringLiteral("QHeaderView::section{");
    header += QStringLiteral("height: %1px;").arg(m_headerHeight * s);
    header += QStringLiteral("background-color: %1;").arg(m_headerBackground);
    header += QStringLiteral("color: %1;font: Medium;font-size: %2px;").arg(m_headerText).arg(m_headerFontSize * s);
    header += QStringLiteral("border-left:0px;border-bottom:0px;border-top:0px;border-right:%1px solid %2;}")
                  .arg(1 * s)
                  .arg(m_headerBorder);
    kitApplyStyleSheet(horizontalHeader(), header);

    const QString text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    QString sheet = QStringLiteral("QTableWidget{");
    sheet += QStringLiteral("outline:none;");
    sheet += QStringLiteral("border: %1px solid %2;").arg(1 * s).arg(ColorManager::getColorName(ColorManager::CN_TABLEVIEW_BORDER));
    sheet += QStringLiteral("color: %1;").arg(text);
    sheet += QStringLiteral("background: %1;").arg(m_background);
    sheet += QStringLiteral("alternate-background-color: %1;").arg(m_alternate);
    sheet += QStringLiteral("gridline-color: %1;").arg(m_headerBorder);
    sheet += QStringLiteral("border-radius: %1px;}").arg(6 * s);
    sheet += QStringLiteral("QTableWidget::item{outline: none;}");
    sheet += QStringLiteral("QTableWidget::item:selected {color: %1;background-color: %2;}").arg(text, m_selection);
    kitApplyStyleSheet(this, sheet);
}

void zqclientbasetablewidget::setScale(double s)
{
    m_scale = s;
    kitScaleTable(this, this, s, m_rowHeight, m_columnWidths, m_baseFont);
    updateStyleSheet(s);
}
