// The parts of a live video window: the state icons over the video.
#include "zqclientconfig.h"
#include "zqdrawalarmpic.h"
#include "zqtesthome.h"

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

ZQ_TEST_MAIN(tst_livewindow)
#include "tst_livewindow.moc"
