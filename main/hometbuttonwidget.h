#pragma once

#include "zqclientbasewidget.h"

#include <QMap>

class QGridLayout;
class zqclientbaselabel;
class zqclienthometoolbutton;

// The home page's control panel: two groups of square page tiles in grids at the top left, sized from the
// space the panel has.
class HomeTbuttonWidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kMaxTileSize = 200;
    static constexpr int kTileSizeWithoutScale = 20;
    static constexpr int kMinTileSize = 20;

    explicit HomeTbuttonWidget(QWidget *parent = nullptr);

    // Replaces every tile; ids come out in ascending order, duplicates once.
    void setPages(const QList<int> &group1, const QList<int> &group2);
    void setTilesDisabled(bool disabled);

    QList<int> group1Pages() const { return m_group1.keys(); }
    QList<int> group2Pages() const { return m_group2.keys(); }
    zqclienthometoolbutton *tile(int pageId) const;
    int tileSize() const { return m_tileSize; }
    zqclientbaselabel *group2Title() const { return m_group2Title; }

    // Columns per group row, rows, and the side of a tile for a panel of that size in base pixels.
    static int columnsFor(int group1Count, int group2Count);
    static int rowsFor(int group1Count, int group2Count);
    static int tileSizeFor(int width, int height, int group1Count, int group2Count);

    // Text, page id and picture of the tile of a page; false for a page without a tile.
    static bool setUpTile(zqclienthometoolbutton *tile, int pageId);

    void setScale(double scale) override;

signals:
    void openPageRequest(int pageId);

public slots:
    void openPage(int id);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int currentTileSize() const;
    void fillGrid(QGridLayout *grid, QMap<int, zqclienthometoolbutton *> &tiles, int columns, int size);

    zqclientbaselabel *m_group1Title = nullptr;
    zqclientbaselabel *m_group2Title = nullptr;
    QGridLayout *m_group1Grid = nullptr;
    QGridLayout *m_group2Grid = nullptr;
    QMap<int, zqclienthometoolbutton *> m_group1;
    QMap<int, zqclienthometoolbutton *> m_group2;
    int m_tileSize = 0;
    bool m_disabled = false;
};
