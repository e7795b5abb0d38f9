#include "zqtesthome.h"

#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqchanneldata.h"
#include "zqclientbasewidget.h"
#include "zqclientstackedwidget.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// A layout of the test's own, so that the cases do not depend on the order of the manager's table.
struct Cell
{
    int row, column, size;
};

std::unique_ptr<zqVideoScreenLayout> makeLayout(int rows, int columns, const QList<Cell> &blocks = {}, bool custom = false)
{
    auto layout = std::make_unique<zqVideoScreenLayout>(quint8(rows), quint8(columns));
    if (!custom) {
        for (const Cell &b : blocks)
            layout->mergeCells(quint8(b.row), quint8(b.column), quint8(b.size));
        return layout;
    }
    // The same blocks as an edited layout keeps them: spans on the block's first cell, 0 on the cells it covers.
    QList<ScreenElement> cells;
    for (int i = 0; i < rows * columns; ++i)
        cells << ScreenElement{};
    for (const Cell &b : blocks) {
        for (int r = b.row; r < b.row + b.size; ++r)
            for (int c = b.column; c < b.column + b.size; ++c)
                cells[r * columns + c].value = 0;
        ScreenElement &first = cells[b.row * columns + b.column];
        first.value = 1;
        first.rowSpan = first.columnSpan = b.size;
    }
    layout->setCustomLayout(cells, rows, columns);
    return layout;
}

int indexOf(const zqvideoscreen &wall, PreviewVideoFrame *frame) { return int(wall.videoFrames().indexOf(frame)); }

QList<int> visibleIndexes(const zqvideoscreen &wall)
{
    QList<int> shown;
    for (int i = 0; i < wall.videoFrames().size(); ++i)
        if (wall.videoFrames().at(i)->isVisible())
            shown << i;
    return shown;
}

QList<int> range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}
} // namespace

Q_DECLARE_METATYPE(Cell)

class tst_videowall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layouts_data();
    void layouts();
    void paging_data();
    void paging();
    void selection();
    void maximizeAndRestore();
    void fullScreen();

private:
    // Puts a channel into the windows named, making windows as needed.
    void fill(zqvideoscreen &wall, const QList<int> &indexes);
    // Shows the wall at that size with the layout and channels in the windows named.
    void showFilled(zqvideoscreen &wall, const QSize &size, zqVideoScreenLayout *layout, const QList<int> &indexes);

    QList<zqchanneldata *> m_channels;
};

void tst_videowall::initTestCase()
{
    qRegisterMetaType<PreviewVideoFrame *>();
    for (int i = 0; i < 16; ++i) {
        auto *ch = new zqchanneldata(this);
        ch->m_channelNo = quint64(i);
        m_channels << ch;
    }
}

void tst_videowall::fill(zqvideoscreen &wall, const QList<int> &indexes)
{
    for (int i : indexes) {
        while (wall.videoFrames().size() <= i) {
            // Windows beyond the page come from laying out a later page, as channel opening does.
            wall.showPage(int(wall.videoFrames().size()));
        }
        wall.videoFrames().at(i)->setChannel(m_channels.at(i % m_channels.size()));
    }
    wall.firstScreenPage();
}

void tst_videowall::showFilled(zqvideoscreen &wall, const QSize &size, zqVideoScreenLayout *layout,
                               const QList<int> &indexes)
{
    wall.resize(size);
    wall.show();
    wall.setScreenLayout(layout);
    fill(wall, indexes);
}

void tst_videowall::layouts_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<Cell>>("blocks");
    QTest::addColumn<int>("windows");
    // Rows and columns the first window spans.
    QTest::addColumn<int>("span");
    QTest::newRow("1x1") << false << 1 << 1 << QList<Cell>{} << 1 << 1;
    QTest::newRow("2x2") << false << 2 << 2 << QList<Cell>{} << 4 << 1;
    QTest::newRow("4x4") << false << 4 << 4 << QList<Cell>{} << 16 << 1;
    QTest::newRow("3x3 with a 2x2 block") << false << 3 << 3 << QList<Cell>{{0, 0, 2}} << 6 << 2;
    QTest::newRow("4x4 with a 3x3 block") << false << 4 << 4 << QList<Cell>{{0, 0, 3}} << 8 << 3;
    QTest::newRow("custom 2x3 with a 2x2 block") << true << 2 << 3 << QList<Cell>{{0, 0, 2}} << 3 << 2;
    QTest::newRow("custom 3x4 with a 2x2 block inside") << true << 3 << 4 << QList<Cell>{{1, 1, 2}} << 9 << 1;
}

// A layout makes exactly the windows of its page, sized by their cells; a smaller layout keeps the windows.
void tst_videowall::layouts()
{
    QFETCH(bool, custom);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<Cell>, blocks);
    QFETCH(int, windows);
    QFETCH(int, span);
    zqvideoscreen wall(0, nullptr);
    QVERIFY(wall.videoFrames().isEmpty());
    wall.resize(480, 360);
    wall.show();
    auto layout = makeLayout(rows, columns, blocks, custom);
    QSignalSpy oneWindow(&wall, &zqvideoscreen::ChangeLayoutStatusReq);
    QSignalSpy pages(&wall, &zqvideoscreen::updatePageInfoRequest);
    wall.setScreenLayout(layout.get());
    QCOMPARE(wall.videoFrames().size(), windows);
    QCOMPARE(visibleIndexes(wall), range(0, windows - 1));
    QCOMPARE(oneWindow.last().at(0).toBool(), rows == 1 && columns == 1);
    QCOMPARE(pages.last(), (QList<QVariant>{0, 1}));
    const int cellWidth = 480 / columns;
    const int cellHeight = 360 / rows;
    const QRect first = wall.videoFrames().first()->geometry();
    QCOMPARE(first.topLeft(), QPoint(0, 0));
    QVERIFY2(qAbs(first.width() - span * cellWidth) <= 2, qPrintable(QString::number(first.width())));
    QVERIFY2(qAbs(first.height() - span * cellHeight) <= 2, qPrintable(QString::number(first.height())));
    QCOMPARE(wall.videoFrames().last()->geometry().bottomRight(), QPoint(479, 359));

    // Back to a one-window layout: the windows stay, only the first shows.
    auto single = makeLayout(1, 1);
    wall.setScreenLayout(single.get());
    QCOMPARE(wall.videoFrames().size(), windows);
    QCOMPARE(visibleIndexes(wall), QList<int>{0});
    QCOMPARE(wall.videoFrames().first()->geometry(), QRect(0, 0, 480, 360));
}

void tst_videowall::paging_data()
{
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<QString>("steps");
    // First window of the page after each step.
    QTest::addColumn<QList<int>>("firsts");
    QTest::addColumn<int>("pageCount");
    QTest::newRow("empty wall stays on page 0") << QList<int>{} << "nlp" << QList<int>{0, 0, 0} << 1;
    QTest::newRow("last, then next wraps") << QList<int>{0, 9} << "ln" << QList<int>{8, 0} << 3;
    QTest::newRow("prev from page 0 goes to the last") << QList<int>{0, 9} << "pp" << QList<int>{8, 4} << 3;
    QTest::newRow("next walks the used pages") << QList<int>{0, 5, 13} << "nnnnf" << QList<int>{4, 8, 12, 0, 0} << 4;
}

// Paging moves by a page within the used windows, wraps at both ends and selects a window of the page.
void tst_videowall::paging()
{
    QFETCH(QList<int>, used);
    QFETCH(QString, steps);
    QFETCH(QList<int>, firsts);
    QFETCH(int, pageCount);
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    showFilled(wall, {400, 300}, layout.get(), used);
    wall.setSelectedVideo(wall.videoFrames().first());
    QCOMPARE(wall.pageCount(), pageCount);
    QSignalSpy pages(&wall, &zqvideoscreen::updatePageInfoRequest);
    for (int i = 0; i < steps.size(); ++i) {
        switch (steps.at(i).toLatin1()) {
        case 'n': wall.nextScreenPage(); break;
        case 'p': wall.prevScreenPage(); break;
        case 'l': wall.lastScreenPage(); break;
        default: wall.firstScreenPage(); break;
        }
        const int first = firsts.at(i);
        QCOMPARE(wall.firstIndex(), first);
        QCOMPARE(visibleIndexes(wall), range(first, first + 3));
        QCOMPARE(indexOf(wall, wall.selectedVideo()), first);
        QCOMPARE(pages.last(), (QList<QVariant>{first / 4, pageCount}));
    }
}

// One window is selected at a time; selecting a window of another page shows that page; the selection of another
// wall's window is not taken for one of ours.
void tst_videowall::selection()
{
    auto layout = makeLayout(2, 2);
    zqvideoscreen wall(0, nullptr);
    showFilled(wall, {400, 300}, layout.get(), {0, 6});
    QSignalSpy status(&wall, &zqvideoscreen::curVideoStatusChanged);
    QSignalSpy tree(&wall, &zqvideoscreen::syncGroupTreeRequest);
    const auto frames = wall.videoFrames();
    QTest::mouseClick(frames.at(1), Qt::LeftButton);
    QCOMPARE(wall.selectedVideo(), frames.at(1));
    QVERIFY(frames.at(1)->property("selected").toBool());
    QCOMPARE(status.last().at(0).value<PreviewVideoFrame *>(), frames.at(1));
    QCOMPARE(tree.size(), 1);
    QTest::mouseClick(frames.at(2), Qt::LeftButton);
    QVERIFY(!frames.at(1)->property("selected").toBool());
    QVERIFY(frames.at(2)->property("selected").toBool());

    wall.setSelectedVideo(frames.at(6));
    QCOMPARE(wall.firstIndex(), 4);
    QVERIFY(frames.at(6)->isVisible());
    QVERIFY(!frames.at(2)->isVisible());

    // A window of a page past the last used one leads back to the last used window.
    wall.setSelectedVideo(frames.at(0));
    wall.setSelectedVideo(frames.at(7));
    QCOMPARE(wall.firstIndex(), 4);
    wall.videoFrames().at(6)->setChannel(nullptr);
    wall.updatePageInfo();
    QCOMPARE(wall.firstIndex(), 0);
    QCOMPARE(wall.selectedVideo(), frames.at(0));
    QCOMPARE(wall.pageOf(nullptr), -1 / 4);
    QVERIFY(!wall.isOnCurrentPage(nullptr));

    wall.setSelectedVideo(nullptr);
    QCOMPARE(wall.selectedVideo(), nullptr);
    QCOMPARE(status.last().at(0).value<PreviewVideoFrame *>(), nullptr);
    QVERIFY(!frames.at(0)->property("selected").toBool());
}

// A double click maximises the selected window of a 9-window layout and a second one restores the layout on
// the page of that window; an empty window and the one-window layout never maximise.
void tst_videowall::maximizeAndRestore()
{
    auto nine = makeLayout(3, 3);
    zqvideoscreen wall(0, nullptr);
    showFilled(wall, {450, 300}, nine.get(), {0, 11});
    const auto frames = wall.videoFrames();
    QSignalSpy streamButton(&wall, &zqvideoscreen::updateStreamBtnStatusReq);
    // A real double click starts with a click.
    const auto doubleClick = [](QWidget *w, Qt::MouseButton button) {
        QTest::mouseClick(w, button);
        QTest::mouseDClick(w, button);
    };

    doubleClick(frames.at(3), Qt::LeftButton);
    QCOMPARE(wall.selectedVideo(), frames.at(3));
    QVERIFY(!wall.isMaximized());
    QCOMPARE(streamButton.size(), 0);

    wall.setSelectedVideo(frames.at(11));
    QCOMPARE(wall.firstIndex(), 9);
    doubleClick(frames.at(11), Qt::RightButton);
    QVERIFY(wall.isMaximized());
    QCOMPARE(visibleIndexes(wall), QList<int>{11});
    QCOMPARE(frames.at(11)->geometry(), QRect(0, 0, 450, 300));
    QCOMPARE(streamButton.last().at(0).toBool(), true);

    doubleClick(frames.at(11), Qt::LeftButton);
    QVERIFY(!wall.isMaximized());
    QCOMPARE(wall.firstIndex(), 9);
    QCOMPARE(visibleIndexes(wall), range(9, 17));
    QCOMPARE(streamButton.last().at(0).toBool(), false);

    // A new layout always returns to the normal state.
    wall.maxmizeOrRestoreVideo(false);
    QVERIFY(wall.isMaximized());
    wall.setScreenLayout(nine.get());
    QVERIFY(!wall.isMaximized());
    QCOMPARE(wall.firstIndex(), 0);
    QCOMPARE(wall.selectedVideo(), frames.at(0));

    // Region focus maximises its window and restores the layout when switched off.
    wall.setRegionFocusMaximized(true, frames.at(11));
    QVERIFY(wall.isMaximized());
    QCOMPARE(visibleIndexes(wall), QList<int>{11});
    wall.setRegionFocusMaximized(false, frames.at(11));
    QVERIFY(!wall.isMaximized());

    auto single = makeLayout(1, 1);
    wall.setScreenLayout(single.get());
    wall.maxmizeOrRestoreVideo(false);
    QVERIFY(!wall.isMaximized());
}

// Full screen takes the wall out of its page; Escape docks it again at the page's first position.
void tst_videowall::fullScreen()
{
    QWidget owner;
    auto *stacked = new zqclientstackedwidget(&owner);
    auto *page = new zqclientbasewidget;
    auto *box = new QHBoxLayout(page);
    auto *side = new QWidget;
    box->addWidget(side);
    stacked->addWidget(page);
    auto *wall = new zqvideoscreen(0, page);
    box->addWidget(wall, 1);
    owner.resize(640, 480);
    owner.show();
    auto layout = makeLayout(2, 2);
    wall->setScreenLayout(layout.get());
    QCOMPARE(wall->stackedWidget(), stacked);
    QCOMPARE(wall->getPreviewPage(), &owner);

    // Docked, Escape does nothing.
    QTest::keyClick(wall, Qt::Key_Escape);
    QVERIFY(!wall->isFullScreenShown());
    QCOMPARE(wall->parentWidget(), page);

    wall->dofullOrRestoreScreen();
    QVERIFY(wall->isFullScreenShown());
    QVERIFY(wall->isWindow());
    QVERIFY(!owner.isVisible());
    QCOMPARE(visibleIndexes(*wall), range(0, 3));

    QTest::keyClick(wall, Qt::Key_Escape);
    QVERIFY(!wall->isFullScreenShown());
    QCOMPARE(wall->parentWidget(), page);
    QCOMPARE(box->indexOf(wall), 0);
    QVERIFY(owner.isVisible());
    QVERIFY(wall->isVisible());

    // A wall without a stacked grandparent has no full screen.
    zqvideoscreen loose(0, nullptr);
    loose.dofullOrRestoreScreen();
    QVERIFY(!loose.isFullScreenShown());
    QCOMPARE(loose.getPreviewPage(), nullptr);
}

ZQ_TEST_MAIN(tst_videowall)
#include "tst_videowall.moc"
