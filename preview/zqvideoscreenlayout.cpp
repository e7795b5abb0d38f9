#include "zqvideoscreenlayout.h"

#include "zqclientconfig.h"

#include <memory>

namespace {
constexpr int kQuentaFlag = 2;

struct Block
{
    quint8 row, column, size;
};

struct FixedLayout
{
    quint8 rows, columns;
    std::initializer_list<Block> blocks;
};

const FixedLayout kFixedLayouts[] = {
    {1, 1, {}},
    {2, 2, {}},
    {3, 3, {{0, 0, 2}}},
    {4, 4, {{0, 0, 3}}},
    {3, 3, {}},
    {4, 4, {{0, 0, 2}, {0, 2, 2}}},
    {5, 5, {{0, 0, 4}}},
    {4, 4, {{1, 1, 2}}},
    {5, 5, {{0, 0, 2}, {0, 2, 2}, {2, 0, 2}, {2, 2, 2}}},
    {5, 5, {{0, 0, 3}, {0, 3, 2}}},
    {4, 4, {}},
    {5, 5, {{0, 0, 3}}},
    {5, 5, {{0, 0, 2}, {0, 2, 2}}},
    {5, 5, {{0, 0, 2}}},
    {5, 5, {}},
    {7, 7, {{0, 0, 2}, {0, 2, 2}, {2, 0, 2}, {2, 2, 3}}},
    {6, 8, {}},
    {8, 8, {}},
    {12, 12, {{0, 0, 3}, {0, 3, 3}}},
    {5, 7, {}},
    {7, 8, {}},
    {3, 3, {}},
    {4, 4, {}},
    {5, 5, {}},
    {6, 6, {}},
    {7, 7, {}},
};
static_assert(std::size(kFixedLayouts) == zqVideoScreenLayoutManager::kLayoutCount, "one entry per layout");

// One customer's layout 2: six single windows in two rows.
constexpr int kQuentaLayout = 2;
} // namespace

zqVideoScreenLayout::zqVideoScreenLayout(quint8 rows, quint8 columns, QObject *parent)
    : QObject(parent)
    , m_rows(rows)
    , m_columns(columns)
    , m_gridRows(rows)
    , m_gridColumns(columns)
    , m_grid(int(rows) * int(columns), char(1))
{
}

void zqVideoScreenLayout::getSize(quint8 &rows, quint8 &columns) const
{
    rows = m_rows;
    columns = m_columns;
}

quint8 zqVideoScreenLayout::getValue(quint8 row, quint8 column) const
{
    if (m_custom)
        return quint8(getCustomValue(row, column));
    if (row >= m_gridRows || column >= m_gridColumns)
        return 0;
    return quint8(m_grid.at(row * m_gridColumns + column));
}

void zqVideoScreenLayout::mergeCells(quint8 row, quint8 column, quint8 size)
{
    if (row >= m_gridRows || column >= m_gridColumns)
        return;
    const int columns = m_gridColumns;
    const quint8 v = quint8(m_grid.at(row * columns + column));
    if (v == 0 || v >= size || row + size > m_gridRows || column + size > m_gridColumns)
        return;
    QByteArray grid = m_grid;
    char *cells = grid.data();
    auto take = [cells, columns](int r, int c) {
        char &byte = cells[r * columns + c];
        if (byte != 1)
            return false;
        byte = 0;
        return true;
    };
    for (int k = v; k < size; ++k) {
        for (int j = 0; j < k; ++j)
            if (!take(row + j, column + k) || !take(row + k, column + j))
                return;
        if (!take(row + k, column + k))
            return;
    }
    cells[row * columns + column] = char(size);
    m_grid = grid;
}

int zqVideoScreenLayout::getVideoCount() const
{
    int count = 0;
    if (m_custom) {
        for (const ScreenElement &c : m_cells)
            if (c.value != 0)
                ++count;
        return count;
    }
    for (char byte : m_grid)
        if (byte != 0)
            ++count;
    return count;
}

void zqVideoScreenLayout::setCustomLayout(const QList<ScreenElement> &cells, int rows, int columns)
{
    m_cells = cells;
    m_custom = true;
    m_rows = quint8(rows);
    m_columns = quint8(columns);
}

const ScreenElement *zqVideoScreenLayout::cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    const int at = row * m_columns + column;
    return at < m_cells.size() ? &m_cells.at(at) : nullptr;
}

int zqVideoScreenLayout::getCustomValue(int row, int column) const
{
    const ScreenElement *c = cell(row, column);
    return c ? c->value : 0;
}

int zqVideoScreenLayout::getCustomRowSpan(int row, int column) const
{
    const ScreenElement *c = cell(row, column);
    return c ? c->rowSpan : 0;
}

int zqVideoScreenLayout::getCustomColumnSpan(int row, int column) const
{
    const ScreenElement *c = cell(row, column);
    return c ? c->columnSpan : 0;
}

zqVideoScreenLayoutManager::zqVideoScreenLayoutManager(QObject *parent)
    : QObject(parent)
{
    const bool quenta = zqClientConfig::customerFlagSet(kQuentaFlag);
    for (int index = 0; index < kLayoutCount; ++index) {
        const FixedLayout &fixed = kFixedLayouts[index];
        if (quenta && index == kQuentaLayout) {
            new zqVideoScreenLayout(2, 3, this);
            continue;
        }
        auto *layout = new zqVideoScreenLayout(fixed.rows, fixed.columns, this);
        for (const Block &block : fixed.blocks)
            layout->mergeCells(block.row, block.column, block.size);
    }
}

zqVideoScreenLayoutManager *zqVideoScreenLayoutManager::instance()
{
    struct Holder
    {
        std::unique_ptr<zqVideoScreenLayoutManager> manager{new zqVideoScreenLayoutManager};
        bool destroyed = false;
        ~Holder() { destroyed = true; }
    };
    // Made on first use (thread-safe static), gone at program exit.
    static Holder holder;
    return holder.destroyed ? nullptr : holder.manager.get();
}

zqVideoScreenLayout *zqVideoScreenLayoutManager::getLayout(int index) const
{
    const QObjectList &all = children();
    return index >= 0 && index < all.size() ? qobject_cast<zqVideoScreenLayout *>(all.at(index)) : nullptr;
}
