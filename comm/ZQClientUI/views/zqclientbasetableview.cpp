#include "zqclientbasetableview.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientbaselabel.h"
#include "zqclientscrollbar.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QHeaderView>
#include <QVBoxLayout>

zqclientbasetableview::zqclientbasetableview(QWidget *parent)
    : QTableView(parent)
{
    m_background = ColorManager::getColorName(ColorManager::CN_TABLEVIEW_BACKGROUND);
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
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setDefaultSectionSize(34);
    setMouseTracking(true);
    setAlternatingRowColors(true);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSectionsClickable(false);

    m_noDataText = new zqclientbaselabel(this);
    m_noDataText->setBaseHeight(0);
    m_noDataText->setAlignment(Qt::AlignCenter);
    m_noDataText->setText(QStringLiteral("No data"));
    m_noDataText->setBold(true);
    m_noDataText->setTextColor(ColorManager::getColor(ColorManager::CN_TABLEVIEWITEM_NODATA_TEXT));
    m_noDataText->setFontPixelSize(16);
    m_noDataPicture = new zqclientbaselabel(this);
    m_noDataPicture->setImage(getPngPath(QStringLiteral("Alarm/NoRecord")), QRect());
    m_noDataLayout = new QVBoxLayout;
    m_noDataLayout->setContentsMargins(0, int(m_headerHeight), 0, 0);
    m_noDataLayout->setSpacing(0);
    m_noDataLayout->addStretch();
    m_noDataLayout->addWidget(m_noDataPicture, 0, Qt::AlignHCenter);
    m_noDataLayout->addWidget(m_noDataText, 0, Qt::AlignHCenter);
    m_noDataLayout->addStretch();
    setLayout(m_noDataLayout);
    m_noDataText->hide();
    m_noDataPicture->hide();
}

void zqclientbasetableview::setModel(QAbstractItemModel *model) { QTableView::setModel(model); }

void zqclientbasetableview::setColumnWidths(const QList<int> &widths, bool applyNow)
{
    kitSetTableColumnWidths(this, m_columnWidths, widths, applyNow, m_scale);
}

void zqclientbasetableview::setRowHeight(double height)
{
    m_rowHeight = height;
    verticalHeader()->setMinimumSectionSize(int(height * 0.5));
}

void zqclientbasetableview::updateStyleSheet(double s)
{
    QString header = QStringLiteral("QHeaderView,QHeaderView::section{");
    header += QStringLiteral("height: %1px;").arg(m_headerHeight * s);
    header += QStringLiteral("background-color: %1;").arg(m_headerBackground);
    header += QStringLiteral("color: %1;font: Medium;font-size: %2px;").arg(m_headerText).arg(m_headerFontSize * s);
    header += QStringLiteral("border-left:0px;border-bottom:0px;border-top:0px;border-right:%1px solid %2;}")
                  .arg(1 * s)
                  .arg(m_headerBorder);
    header += QStringLiteral("QHeaderView{border-top-left-radius: %1px;border-top-right-radius: %1px;"
                             "border-bottom-left-radius: 0px;border-bottom-right-radius: 0px;}")
                  .arg(m_borderRadius * s);
    kitApplyStyleSheet(horizontalHeader(), header);

    const QString text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    QString view = QStringLiteral("QTableView{");
    view += QStringLiteral("color: %1;").arg(text);
    view += QStringLiteral("border: %1px solid %2;").arg(1 * s).arg(ColorManager::getColorName(ColorManager::CN_TABLEVIEW_BORDER));
    view += QStringLiteral("background: %1;").arg(m_background);
    view += QStringLiteral("alternate-background-color: %1;").arg(m_alternate);
    view += QStringLiteral("gridline-color: %1;").arg(m_headerBorder);
    view += QStringLiteral("border-radius: %1px;}").arg(m_borderRadius * s);
    view += QStringLiteral("QTableView::item:hover{background:%1;}").arg(m_hover);
    view += QStringLiteral("QTableView::item:selected{color: %1;background: %2;}").arg(text, m_selection);
    kitApplyStyleSheet(this, view);
}

void zqclientbasetableview::setScale(double s)
{
    m_scale = s;
    kitScaleTable(this, this, s, m_rowHeight, m_columnWidths, m_baseFont);
    m_noDataLayout->setContentsMargins(0, int(s * m_headerHeight), 0, 0);
    m_noDataText->setScale(s);
    m_noDataPicture->setScale(s);
    if (IWidgetBase *delegate = kitWidgetBase(itemDelegate()))
        delegate->setScale(s);
    updateStyleSheet(s);
}

void zqclientbasetableview::rowsAboutToBeInsertedSlot()
{
    if (model() && model()->rowCount() == 0) {
        m_noDataPicture->hide();
        m_noDataText->hide();
    }
}

void zqclientbasetableview::rowsRemovedSlot()
{
    if (model() && model()->rowCount() == 0) {
        m_noDataPicture->show();
        m_noDataText->show();
    }
}
