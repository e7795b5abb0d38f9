#include "hometbuttonwidget.h"

#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienthometoolbutton.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kGroup1Text = 760;
constexpr int kGroup2Text = 761;
constexpr int kTourTextDovrel = 2625;
constexpr int kTourPage = 8;
constexpr int kGridSpacing = 6;
// Room the panel keeps beside and below the grids: its margins and the two group titles.
constexpr int kWidthReserve = 92;
constexpr int kHeightReserve = 160;

struct PageTile
{
    int pageId;
    int text;
    QString icon;
};

const QList<PageTile> &pageTiles()
{
    static const QList<PageTile> tiles{
        {0, 131, QStringLiteral("home/controlPanel/01_MainView")},
        {1, 213, QStringLiteral("home/controlPanel/02_RemotePB")},
        {3, 369, QStringLiteral("home/controlPanel/04_Log")},
        {6, 843, QStringLiteral("home/controlPanel/07_Device")},
        {7, 629, QStringLiteral("home/controlPanel/08_AlarmConfig")},
        {8, 630, QStringLiteral("home/controlPanel/09_Cruise")},
        {9, 631, QStringLiteral("home/controlPanel/10_Account")},
        {10, 1042, QStringLiteral("home/controlPanel/11_Record")},
        {11, 276, QStringLiteral("home/controlPanel/12_Config")},
        {13, 1126, QStringLiteral("home/controlPanel/14_Map")},
        {14, 3540, QStringLiteral("home/controlPanel/15_Car")},
        {15, 3829, QStringLiteral("home/controlPanel/18_Access")},
        {16, 1529, QStringLiteral("home/controlPanel/19_AI_Search")},
        {17, 1598, QStringLiteral("home/controlPanel/17_Attendance")},
        {19, 1393, QStringLiteral("home/controlPanel/16_AISearch")},
        {21, 1531, QStringLiteral("home/controlPanel/21_Scene")},
        {22, 1699, QStringLiteral("home/controlPanel/22_Topology")},
        {23, 2336, QStringLiteral("home/controlPanel/23_MapView")},
        {24, 2910, QStringLiteral("home/controlPanel/24_CloudAlarm")},
        {25, 1121, QStringLiteral("home/controlPanel/Player")},
        {26, 1022, QStringLiteral("home/controlPanel/Help")},
    };
    return tiles;
}

zqclientbaselabel *groupTitle(QWidget *parent, int text)
{
    auto *label = new zqclientbaselabel(parent);
    label->setText(getLangText(text));
    label->setFontPixelSize(16);
    label->setFontWeight(57);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setBaseHeight(26);
    return label;
}

QGridLayout *grid(int bottomMargin)
{
    auto *layout = new QGridLayout;
    layout->setHorizontalSpacing(kGridSpacing);
    layout->setVerticalSpacing(kGridSpacing);
    layout->setContentsMargins(0, 0, 0, bottomMargin);
    return layout;
}

} // namespace

HomeTbuttonWidget::HomeTbuttonWidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("HomeTbuttonWidget"));
    m_group1Title = groupTitle(this, kGroup1Text);
    m_group2Title = groupTitle(this, kGroup2Text);
    m_group1Grid = grid(26);
    m_group2Grid = grid(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 32, 50, 44);
    layout->setSpacing(6);
    layout->addWidget(m_group1Title);
    auto *row1 = new QHBoxLayout;
    row1->addLayout(m_group1Grid);
    row1->addStretch();
    layout->addLayout(row1);
    layout->addWidget(m_group2Title);
    auto *row2 = new QHBoxLayout;
    row2->addLayout(m_group2Grid);
    row2->addStretch();
    layout->addLayout(row2);
    layout->addStretch();
}

bool HomeTbuttonWidget::setUpTile(zqclienthometoolbutton *tile, int pageId)
{
    for (const PageTile &entry : pageTiles()) {
        if (entry.pageId != pageId)
            continue;
        const bool dovrelTour = pageId == kTourPage && zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL);
        tile->setText(getLangText(dovrelTour ? kTourTextDovrel : entry.text));
        tile->setId(pageId);
        tile->setIcon(getSvgPath(entry.icon));
        return true;
    }
    return false;
}

int HomeTbuttonWidget::columnsFor(int group1Count, int group2Count)
{
    auto columns = [](int count) { return count <= 10 ? 5 : (count + 1) / 2; };
    return qMax(columns(group1Count), columns(group2Count));
}

int HomeTbuttonWidget::rowsFor(int group1Count, int group2Count)
{
    const int columns = columnsFor(group1Count, group2Count);
    return 2 + (group1Count > columns ? 1 : 0) + (group2Count > columns ? 1 : 0);
}

int HomeTbuttonWidget::tileSizeFor(int width, int height, int group1Count, int group2Count)
{
    const int columns = columnsFor(group1Count, group2Count);
    const int rows = rowsFor(group1Count, group2Count);
    const int tileWidth = (width - kGridSpacing * columns - kWidthReserve) / columns;
    const int tileHeight = (height - kGridSpacing * rows - kHeightReserve) / rows;
    // A panel too small for any tile still gets tiles of a size that can be drawn.
    return qBound(kMinTileSize, qMin(tileWidth, tileHeight), kMaxTileSize);
}

int HomeTbuttonWidget::currentTileSize() const
{
    const double scale = currentScale();
    if (qAbs(scale) <= 1e-12)
        return kTileSizeWithoutScale;
    return tileSizeFor(int(width() / scale), int(height() / scale), m_group1.size(), m_group2.size());
}

void HomeTbuttonWidget::fillGrid(QGridLayout *grid, QMap<int, zqclienthometoolbutton *> &tiles, int columns, int size)
{
    int index = 0;
    for (auto it = tiles.begin(); it != tiles.end(); ++it, ++index) {
        auto *tile = new zqclienthometoolbutton(zqclienthometoolbutton::kLargeTile, this);
        tile->setBaseSize(size, size);
        tile->setEnabled(!m_disabled);
        it.value() = tile;
        grid->addWidget(tile, index / columns, index % columns);
        connect(tile, &zqclienthometoolbutton::mouseClicked, this, &HomeTbuttonWidget::openPage);
        setUpTile(tile, it.key());
        if (qAbs(currentScale()) > 1e-12)
            tile->setScale(currentScale());
    }
}

void HomeTbuttonWidget::setPages(const QList<int> &group1, const QList<int> &group2)
{
    for (QMap<int, zqclienthometoolbutton *> *tiles : {&m_group1, &m_group2}) {
        QGridLayout *grid = tiles == &m_group1 ? m_group1Grid : m_group2Grid;
        for (zqclienthometoolbutton *tile : qAsConst(*tiles)) {
            if (!tile)
                continue;
            grid->removeWidget(tile);
            tile->hide();
            // Deleted by the event loop: a tile may be the sender of the click that led here.
            tile->deleteLater();
        }
        tiles->clear();
    }
    for (int id : group1)
        m_group1.insert(id, nullptr);
    for (int id : group2)
        m_group2.insert(id, nullptr);
    m_group2Title->setVisible(!m_group2.isEmpty());
    m_tileSize = currentTileSize();
    const int columns = columnsFor(m_group1.size(), m_group2.size());
    fillGrid(m_group1Grid, m_group1, columns, m_tileSize);
    fillGrid(m_group2Grid, m_group2, columns, m_tileSize);
}

void HomeTbuttonWidget::setTilesDisabled(bool disabled)
{
    m_disabled = disabled;
    for (const QMap<int, zqclienthometoolbutton *> *tiles : {&m_group1, &m_group2}) {
        for (zqclienthometoolbutton *tile : *tiles)
            tile->setEnabled(!disabled);
    }
}

zqclienthometoolbutton *HomeTbuttonWidget::tile(int pageId) const
{
    return m_group1.value(pageId, m_group2.value(pageId));
}

void HomeTbuttonWidget::setScale(double scale)
{
    zqclientbasewidget::setScale(scale);
    if (currentTileSize() != m_tileSize)
        setPages(m_group1.keys(), m_group2.keys());
}

void HomeTbuttonWidget::openPage(int id) { emit openPageRequest(id); }

void HomeTbuttonWidget::resizeEvent(QResizeEvent *event)
{
    zqclientbasewidget::resizeEvent(event);
    // Only a change of the tile side needs new tiles; the same side would rebuild the same grid.
    if (currentTileSize() != m_tileSize)
        setPages(m_group1.keys(), m_group2.keys());
}
