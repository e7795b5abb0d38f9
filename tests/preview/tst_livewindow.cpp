// The parts of a live video window: the state icons over the video, the split-screen layouts of the wall.
#include "zqclientconfig.h"
#include "zqdrawalarmpic.h"
#include "zqtesthome.h"
#include "zqvideoscreenlayout.h"

#include <QtTest>

class tst_livewindow : public QObject
{
    Q_OBJECT
private slots:
    void iconSizes_data();
    void iconSizes();
    void packedRowFromTheRight();
    void fixedSlotsOfOneCustomer();
    void hiddenFlagKeepsIcons();
    void fixedLayouts();
    void mergeRules_data();
    void mergeRules();
    void windowsInRowMajorOrder();
    void customLayout();
};

namespace {
QList<int> shownBits(const zqdrawalarmpic &strip)
{
    QList<int> bits;
    for (int i = 0; i < strip.icons().size(); ++i)
        if (!strip.icons().at(i)->isHidden())
            bits << i;
    return bits;
}
} // namespace

void tst_livewindow::iconSizes_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");  // 0: nothing shown
    QTest::newRow("too narrow") << 1.0 << 99 << 0;
    QTest::newRow("just wide enough") << 1.0 << 100 << 16;
    QTest::newRow("ninth of the width") << 1.0 << 180 << 20;
    QTest::newRow("raised to the least") << 1.0 << 120 << 16;
    QTest::newRow("cut to the most") << 1.0 << 1000 << 32;
    QTest::newRow("scaled, too narrow") << 1.5 << 149 << 0;
    QTest::newRow("scaled, least") << 1.5 << 150 << 24;
    QTest::newRow("scaled, most") << 1.5 << 1000 << 48;
}

void tst_livewindow::iconSizes()
{
    QFETCH(double, scale);
    QFETCH(int, width);
    QFETCH(int, side);
    QWidget host;
    zqdrawalarmpic strip(&host, &host);
    strip.setScale(scale);
    strip.layoutIcons(width, 300, 1 << 2);
    if (!side) {
        QCOMPARE(shownBits(strip), QList<int>{});
        return;
    }
    QCOMPARE(shownBits(strip), QList<int>{2});
    QCOMPARE(strip.icons().at(2)->size(), QSize(side, side));
    QCOMPARE(strip.icons().at(2)->drawn().size(), QSize(side, side));
    QVERIFY(!strip.icons().at(2)->source()->isNull());
}

void tst_livewindow::packedRowFromTheRight()
{
    QWidget host;
    zqdrawalarmpic strip(&host, &host);
    // Motion, alarm input and main stream; 20-pixel icons with a 3-pixel gap.
    strip.layoutIcons(180, 120, 0b10100100);
    QCOMPARE(shownBits(strip), (QList<int>{2, 5, 7}));
    QCOMPARE(strip.icons().at(2)->geometry(), QRect(180 - 20 - 3, 3, 20, 20));
    QCOMPARE(strip.icons().at(5)->geometry(), QRect(180 - 40 - 3, 3, 20, 20));
    QCOMPARE(strip.icons().at(7)->geometry(), QRect(180 - 60 - 3, 3, 20, 20));
    // The alarm input is handled before recording, so it lies to its right; bit 8 names no icon.
    strip.layoutIcons(180, 120, (1 << 4) | (1 << 5) | (1 << 8));
    QCOMPARE(shownBits(strip), (QList<int>{4, 5}));
    QVERIFY(strip.icons().at(5)->x() > strip.icons().at(4)->x());
    // One customer's icons sit along the bottom edge.
    zqClientConfig::instance()->customer[5] = true;
    strip.layoutIcons(180, 120, 1 << 2);
    zqClientConfig::instance()->customer[5] = false;
    QCOMPARE(strip.icons().at(2)->geometry(), QRect(180 - 20 - 3, 120 - 3 - 20, 20, 20));
}

void tst_livewindow::fixedSlotsOfOneCustomer()
{
    zqClientConfig::instance()->customer[2] = true;
    QWidget host;
    zqdrawalarmpic strip(&host, &host);
    zqClientConfig::instance()->customer[2] = false;
    QCOMPARE(strip.icons().size(), 9);
    // The disk icon keeps slot 4 with the slots to its right empty.
    strip.layoutIcons(180, 120, 1 << 7);
    QCOMPARE(shownBits(strip), QList<int>{7});
    QCOMPARE(strip.icons().at(7)->geometry(), QRect(180 - 5 * 20 - 5, 120 - 5 - 20, 20, 20));
    // Two icons of one slot lie on each other.
    strip.layoutIcons(180, 120, 0b11);
    QCOMPARE(strip.icons().at(0)->geometry(), strip.icons().at(1)->geometry());
}

void tst_livewindow::hiddenFlagKeepsIcons()
{
    QWidget host;
    zqdrawalarmpic strip(&host, &host);
    strip.layoutIcons(400, 300, 1 << 4);
    QCOMPARE(shownBits(strip), QList<int>{4});
    strip.setIconsHidden(true);
    QCOMPARE(shownBits(strip), QList<int>{});
    strip.layoutIcons(400, 300, 1 << 4);
    QCOMPARE(shownBits(strip), QList<int>{});
    strip.setIconsHidden(false);
    // Clearing the flag shows nothing by itself; the next layout does.
    QCOMPARE(shownBits(strip), QList<int>{});
    strip.refreshIcons(400, 300, 1 << 4);
    QCOMPARE(shownBits(strip), QList<int>{4});
    strip.layoutIcons(80, 300, 1 << 4);
    QCOMPARE(shownBits(strip), QList<int>{});
}

void tst_livewindow::fixedLayouts()
{
    const int windows[] = {1, 4, 6, 8, 9, 10, 10, 13, 13, 14, 16, 17, 19, 22, 25, 32, 48, 64, 128, 35, 56, 9, 16, 25, 36, 49};
    zqVideoScreenLayoutManager *manager = zqVideoScreenLayoutManager::instance();
    QVERIFY(manager);
    QCOMPARE(manager->getLayoutCount(), 26);
    for (int i = 0; i < 26; ++i)
        QCOMPARE(manager->getLayout(i)->getVideoCount(), windows[i]);
    QVERIFY(!manager->getLayout(26));
    const zqVideoScreenLayout *layout3 = manager->getLayout(3);
    QCOMPARE(layout3->getValue(0, 0), quint8(3));
    QCOMPARE(layout3->getValue(2, 2), quint8(0));
    QCOMPARE(layout3->getValue(3, 3), quint8(1));
    QCOMPARE(layout3->getValue(4, 0), quint8(0));
    // One customer's layout 2 is a plain 2 x 3 grid.
    zqClientConfig::instance()->customer[2] = true;
    zqVideoScreenLayoutManager own;
    zqClientConfig::instance()->customer[2] = false;
    quint8 rows = 0;
    quint8 columns = 0;
    own.getLayout(2)->getSize(rows, columns);
    QCOMPARE(int(rows), 2);
    QCOMPARE(int(columns), 3);
    QCOMPARE(own.getLayout(2)->getVideoCount(), 6);
    QCOMPARE(own.getLayoutCount(), 26);
}

void tst_livewindow::mergeRules_data()
{
    QTest::addColumn<QList<QList<int>>>("merges");  // row, column, size
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("topLeft");
    QTest::newRow("grown from 2 to 3") << QList<QList<int>>{{0, 0, 2}, {0, 0, 3}} << 8 << 3;
    QTest::newRow("same block twice") << QList<QList<int>>{{0, 0, 2}, {0, 0, 2}} << 13 << 2;
    QTest::newRow("meets another block") << QList<QList<int>>{{1, 1, 2}, {0, 0, 2}} << 13 << 1;
    QTest::newRow("leaves the grid") << QList<QList<int>>{{3, 3, 2}} << 16 << 1;
    QTest::newRow("outside") << QList<QList<int>>{{4, 0, 1}} << 16 << 1;
}

void tst_livewindow::mergeRules()
{
    QFETCH(QList<QList<int>>, merges);
    QFETCH(int, windows);
    QFETCH(int, topLeft);
    zqVideoScreenLayout layout(4, 4);
    for (const QList<int> &m : merges)
        layout.mergeCells(quint8(m.at(0)), quint8(m.at(1)), quint8(m.at(2)));
    QCOMPARE(layout.getVideoCount(), windows);
    QCOMPARE(int(layout.getValue(0, 0)), topLeft);
}

void tst_livewindow::windowsInRowMajorOrder()
{
    const zqVideoScreenLayout *layout = zqVideoScreenLayoutManager::instance()->getLayout(15);
    QList<QPair<int, int>> starts;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (layout->getValue(quint8(r), quint8(c)))
                starts << qMakePair(r, c);
    QCOMPARE(starts.size(), 32);
    QCOMPARE(starts.at(0), qMakePair(0, 0));
    QCOMPARE(layout->getValue(0, 0), quint8(2));
    QCOMPARE(starts.at(1), qMakePair(0, 2));
    QCOMPARE(starts.at(2), qMakePair(0, 4));
    QCOMPARE(layout->getValue(0, 4), quint8(1));
}

void tst_livewindow::customLayout()
{
    // A block of 2 rows by 3 columns over a 3 x 3 grid, then the last row's cells.
    QList<ScreenElement> cells;
    for (int i = 0; i < 9; ++i)
        cells << ScreenElement();
    cells[0].rowSpan = 2;
    cells[0].columnSpan = 3;
    for (int i = 1; i < 6; ++i)
        cells[i].value = 0;
    zqVideoScreenLayout layout(3, 3);
    QVERIFY(!layout.isCustom());
    layout.setCustomLayout(cells, 3, 3);
    QVERIFY(layout.isCustom());
    QCOMPARE(layout.getVideoCount(), 4);
    QCOMPARE(layout.getCustomRowSpan(0, 0), 2);
    QCOMPARE(layout.getCustomColumnSpan(0, 0), 3);
    QCOMPARE(layout.getCustomValue(1, 2), 0);
    QCOMPARE(layout.getCustomValue(2, 1), 1);
    // A size larger than the cell list answers 0 instead of reading past it.
    layout.setCustomLayout(cells, 4, 4);
    QCOMPARE(layout.getCustomValue(3, 3), 0);
    QCOMPARE(layout.getValue(3, 3), quint8(0));
}

ZQ_TEST_MAIN(tst_livewindow)
#include "tst_livewindow.moc"
