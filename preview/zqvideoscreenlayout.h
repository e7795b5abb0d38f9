#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRect>

// One cell of a custom layout, as the layout editor and "screen.xml" keep it.
struct ScreenElement
{
    qint32 value = 1;
    qint32 rowSpan = 1;
    qint32 columnSpan = 1;
    qint32 right_line = 0;
    qint32 buttom_line = 0;
    QRect rect;
};

// How the video wall divides its area: a grid whose byte n >= 2 starts an n x n window, 1 is a one-cell window
// and 0 a cell covered by a block; or, once custom, a list of cells with row and column spans.
class zqVideoScreenLayout : public QObject
{
    Q_OBJECT
public:
    zqVideoScreenLayout(quint8 rows, quint8 columns, QObject *parent = nullptr);

    void getSize(quint8 &rows, quint8 &columns) const;
    // 0 outside the grid; for a custom layout, its cell's value.
    quint8 getValue(quint8 row, quint8 column) const;
    // Builds or grows the square block whose top-left cell is (row, column); a block that would leave the grid
    // or take in a cell of another block changes nothing.
    void mergeCells(quint8 row, quint8 column, quint8 size);
    int getVideoCount() const;
    bool isCustom() const { return m_custom; }
    void setCustomLayout(const QList<ScreenElement> &cells, int rows, int columns);
    // 0 for a cell the list does not hold.
    int getCustomValue(int row, int column) const;
    int getCustomRowSpan(int row, int column) const;
    int getCustomColumnSpan(int row, int column) const;

private:
    const ScreenElement *cell(int row, int column) const;

    quint8 m_rows;
    quint8 m_columns;
    // The grid keeps the size it was built with; a custom layout's size may differ.
    quint8 m_gridRows;
    quint8 m_gridColumns;
    QByteArray m_grid;
    QList<ScreenElement> m_cells;
    bool m_custom = false;
};

// The 26 layouts of a video wall, children in index order: 0-20 fixed, 21-25 the custom slots.
class zqVideoScreenLayoutManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLayoutCount = 26;

    explicit zqVideoScreenLayoutManager(QObject *parent = nullptr);

    // The live view's manager; none after program exit began.
    static zqVideoScreenLayoutManager *instance();
    int getLayoutCount() const { return kLayoutCount; }
    zqVideoScreenLayout *getLayout(int index) const;
};
