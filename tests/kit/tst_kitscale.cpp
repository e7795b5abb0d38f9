// Screen scale rule, scale propagation through containers and layouts, and the flow layout.
#include "adaptivedpiserver.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbasewidget.h"
#include "zqclientstackedwidget.h"
#include "zqflowlayout.h"
#include "zqtesthome.h"

#include <QGridLayout>
#include <QPushButton>

class tst_kitscale : public QObject
{
    Q_OBJECT
private slots:
    void screenScale_data();
    void screenScale();
    void zeroAndRepeatedScale();
    void baseSizesTruncate();
    void layoutMetrics();
    void plainWidgetStopsPropagation();
    void nestedAndDeletedLayouts();
    void gridAndStacked();
    void shownWindowTakesScreenScale();
    void flowSpacingAndMargins();
    void flowWrapModes();
    void flowEmptyHeight();
};

void tst_kitscale::screenScale_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    QTest::newRow("1920x1080") << 96.0 << QSize(1920, 1080) << QSize(1920, 1040) << 1.0;
    QTest::newRow("2560x1440") << 96.0 << QSize(2560, 1440) << QSize(2560, 1400) << 1.5;
    QTest::newRow("3840x2160") << 96.0 << QSize(3840, 2160) << QSize(3840, 2120) << 2.0;
    QTest::newRow("120 dpi is 1.25") << 120.0 << QSize(2560, 1600) << QSize(2560, 1560) << 1.0;
    QTest::newRow("144 dpi fit lowers") << 144.0 << QSize(1920, 1080) << QSize(1920, 1040) << 1.0;
    QTest::newRow("1366x768") << 96.0 << QSize(1366, 768) << QSize(1366, 728) << 0.9;
    QTest::newRow("1280x800 equal width") << 96.0 << QSize(1280, 800) << QSize(1280, 760) << 0.9;
    QTest::newRow("1024x768") << 96.0 << QSize(1024, 768) << QSize(1024, 728) << 0.7;
    QTest::newRow("800x600") << 96.0 << QSize(800, 600) << QSize(800, 560) << 0.6;
    QTest::newRow("240 dpi") << 240.0 << QSize(5120, 2880) << QSize(5120, 2840) << 2.5;
    QTest::newRow("288 dpi") << 288.0 << QSize(7680, 4320) << QSize(7680, 4280) << 3.0;
    QTest::newRow("no area") << 0.0 << QSize(0, 0) << QSize(0, 0) << 0.6;
}

void tst_kitscale::screenScale()
{
    QFETCH(double, dpi);
    QFETCH(QSize, screen);
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QVERIFY(qFuzzyCompare(adaptiveDpiServer::calcScaleFor(dpi, screen, available), scale));
    QCOMPARE(adaptiveDpiServer::calcScale(nullptr), 1.0);
}

void tst_kitscale::zeroAndRepeatedScale()
{
    zqclientbasewidget w;
    w.setBaseSize(100, 50);
    w.setScale(0);
    w.setScale(1e-13);
    QCOMPARE(w.currentScale(), 0.0);
    QVERIFY(w.styleSheet().isEmpty());
    w.setScale(1.5);
    QCOMPARE(w.height(), 75);
    w.setBaseHeight(60);
    w.setScale(1.5); // same scale: nothing re-applied
    QCOMPARE(w.height(), 75);
    w.setScale(1);
    QCOMPARE(w.height(), 60);
}

void tst_kitscale::baseSizesTruncate()
{
    zqclientbaseframe f;
    f.setBaseSize(101, 30);
    f.setScale(0.9);
    QCOMPARE(f.width(), 90);
    f.setScale(1.5);
    QCOMPARE(f.height(), 45);
    zqclientbaseframe free;
    free.setScale(1.5);
    QCOMPARE(free.minimumWidth(), 0);
    QCOMPARE(free.maximumHeight(), QWIDGETSIZE_MAX);
}

void tst_kitscale::layoutMetrics()
{
    zqclientbasewidget w;
    auto *layout = new QHBoxLayout(&w);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(9);
    w.setScale(1.5);
    QCOMPARE(layout->contentsMargins(), QMargins(14, 14, 14, 14));
    QCOMPARE(layout->spacing(), 13);
    layout->setSpacing(40); // overwritten from the recorded base at the next scale change
    w.setScale(1);
    QCOMPARE(layout->spacing(), 9);
    w.setLayoutSpacing(4, 4);
    w.setScale(2);
    QCOMPARE(layout->spacing(), 8);
    QCOMPARE(layout->contentsMargins(), QMargins(18, 18, 18, 18));
}

void tst_kitscale::plainWidgetStopsPropagation()
{
    zqclientbaseframe frame;
    auto *direct = new zqclientbaselabel(&frame);
    direct->setBaseHeight(20);
    auto *plain = new QWidget(&frame);
    auto *hidden = new zqclientbaselabel(plain);
    hidden->setBaseHeight(20);
    frame.setScale(2);
    QCOMPARE(direct->height(), 40);
    QCOMPARE(hidden->currentScale(), 1.0);
    QVERIFY(hidden->styleSheet().isEmpty());
}

void tst_kitscale::nestedAndDeletedLayouts()
{
    zqclientbasewidget w;
    auto *outer = new QVBoxLayout(&w);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *inner = new QHBoxLayout;
    inner->setContentsMargins(4, 4, 4, 4);
    inner->setSpacing(10);
    outer->addLayout(inner);
    auto *child = new zqclientbasewidget;
    auto *childLayout = new QHBoxLayout(child);
    childLayout->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(child);
    w.setScale(1.5);
    QCOMPARE(inner->contentsMargins(), QMargins(6, 6, 6, 6));
    QCOMPARE(inner->spacing(), 15);
    QCOMPARE(childLayout->contentsMargins(), QMargins(3, 3, 3, 3)); // by the child itself
    delete inner;
    auto *fresh = new QHBoxLayout;
    fresh->setContentsMargins(20, 20, 20, 20);
    outer->addLayout(fresh);
    w.setScale(1);
    QCOMPARE(fresh->contentsMargins(), QMargins(20, 20, 20, 20));
    w.setScale(0.5);
    QCOMPARE(fresh->contentsMargins(), QMargins(10, 10, 10, 10));
}

void tst_kitscale::gridAndStacked()
{
    zqclientbasewidget w;
    auto *grid = new QGridLayout(&w);
    grid->setHorizontalSpacing(9);
    grid->setVerticalSpacing(5);
    w.setScale(1.5);
    QCOMPARE(grid->horizontalSpacing(), 13);
    QCOMPARE(grid->verticalSpacing(), 7);

    zqclientstackedwidget stack;
    auto *a = new zqclientbaselabel;
    a->setBaseHeight(10);
    auto *b = new zqclientbaselabel;
    b->setBaseHeight(10);
    stack.addWidget(a);
    stack.addWidget(b);
    stack.setScale(3);
    QCOMPARE(a->height(), 30);
    QCOMPARE(b->height(), 30);
    stack.setBackgroundColor(QColor(1, 2, 3));
    QCOMPARE(stack.styleSheet(), QStringLiteral(".QStackedWidget{background-color:#ff010203;}"));
}

// Offscreen screens are 800 x 600 at 100 dpi, so a shown kit window gets 0.6.
void tst_kitscale::shownWindowTakesScreenScale()
{
    adaptiveDpiServer::getInstance()->start();
    adaptiveDpiServer::getInstance()->start();
    zqclientbasewidget window;
    window.setBaseSize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.currentScale(), 0.6);
    QCOMPARE(window.size(), QSize(240, 180));
    QWidget plain;
    plain.show(); // not a kit window: untouched
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
}

void tst_kitscale::flowSpacingAndMargins()
{
    QWidget host;
    auto *flow = new zqFlowlayout(&host, 9, 8, 9);
    QVERIFY(flow->inherits("zqFlowlayout"));
    flow->setScale(1.5);
    QCOMPARE(flow->horizontalSpacing(), 12);
    QCOMPARE(flow->verticalSpacing(), 13);
    QCOMPARE(flow->contentsMargins(), QMargins(14, 14, 14, 14));

    zqclientbasewidget container; // a container drives its flow layout's own scaling
    auto *inner = new zqFlowlayout(&container, 2, 10, 10);
    container.setScale(2);
    QCOMPARE(inner->horizontalSpacing(), 20);
    QCOMPARE(inner->contentsMargins(), QMargins(4, 4, 4, 4));

    QWidget styled;
    auto *smart = new zqFlowlayout(&styled, 0, -1, -1);
    QCOMPARE(smart->horizontalSpacing(), styled.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &styled));
}

void tst_kitscale::flowWrapModes()
{
    for (bool rowMode : {false, true}) {
        QWidget host;
        auto *flow = new zqFlowlayout(&host, 0, 10, 10);
        flow->setRowMode(rowMode);
        QList<QWidget *> items;
        for (int i = 0; i < 3; ++i) {
            auto *item = new QWidget;
            item->setFixedSize(100, 20);
            flow->addWidget(item);
            items << item;
        }
        flow->setGeometry(QRect(0, 0, 320, 200));
        QCOMPARE(items.at(1)->geometry().topLeft(), QPoint(110, 0));
        // Immediate mode wraps the third item (it would end at 320, past the edge 319); row mode keeps it.
        QCOMPARE(items.at(2)->geometry().topLeft(), rowMode ? QPoint(220, 0) : QPoint(0, 30));
        QCOMPARE(flow->heightForWidth(320), rowMode ? 20 : 50);
    }
}

void tst_kitscale::flowEmptyHeight()
{
    zqFlowlayout flow(7, 3, 3);
    QCOMPARE(flow.heightForWidth(100), 14);
    QCOMPARE(flow.itemAt(0), nullptr);
    QCOMPARE(flow.takeAt(-1), nullptr);
}

ZQ_TEST_MAIN(tst_kitscale)
#include "tst_kitscale.moc"
