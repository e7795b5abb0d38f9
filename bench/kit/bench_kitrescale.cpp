// A page of 500 kit widgets rescaled from 1 to 1.5 and back: time per rescale (the scale call and the
// layout and polish that follow it) and the style-sheet rebuilds it triggers.
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZQ_BENCH=ON
//   cmake --build build/bench --target bench_kitrescale && QT_QPA_PLATFORM=offscreen build/bench/bin/bench_kitrescale
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbasewidget.h"
#include "zqclienticonpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqclientbaselineedit.h"
#include "zqkitcommon.h"

#include <QApplication>
#include <QGridLayout>
#include <benchmark/benchmark.h>

namespace {
constexpr int kWidgets = 500;

// 50 frames, each holding 9 kit widgets: 500 kit widgets under one page.
zqclientbasewidget *buildPage()
{
    auto *page = new zqclientbasewidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    int made = 0;
    for (int f = 0; made < kWidgets; ++f) {
        auto *frame = new zqclientbaseframe;
        frame->setBorderWidth(1);
        frame->setBorderRadius(4);
        ++made;
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->setSpacing(4);
        for (int i = 0; i < 9 && made < kWidgets; ++i, ++made) {
            QWidget *w = nullptr;
            switch (i % 6) {
            case 0:
                w = new zqclientbaselabel(QStringLiteral("Label %1").arg(made));
                break;
            case 1:
                w = new zqclienticonpushbtn(QStringLiteral("Button"));
                break;
            case 2:
                w = new zqclientbasecheckbox(QStringLiteral("Check"));
                break;
            case 3:
                w = new zqclientbaselineedit;
                break;
            case 4: {
                auto *combo = new zqclientbasecombobox;
                combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
                w = combo;
                break;
            }
            default: {
                auto *tool = new zqclienttoolbutton;
                tool->setText(QStringLiteral("Tool"));
                w = tool;
            }
            }
            layout->addWidget(w);
        }
        grid->addWidget(frame, f / 10, f % 10);
    }
    return page;
}

void BM_RescalePage(benchmark::State &state)
{
    std::unique_ptr<zqclientbasewidget> page(buildPage());
    page->setScale(1);
    page->show();
    QCoreApplication::processEvents();
    const KitStyleSheetStats before = kitStyleSheetStats();
    quint64 rescales = 0;
    double scale = 1;
    for (auto _ : state) {
        scale = scale == 1 ? 1.5 : 1;
        page->setScale(scale);
        QCoreApplication::processEvents();
        ++rescales;
    }
    const KitStyleSheetStats &after = kitStyleSheetStats();
    state.counters["rebuilds_per_rescale"] = double(after.rebuilds - before.rebuilds) / double(rescales);
    state.counters["sheets_set_per_rescale"] = double(after.applied - before.applied) / double(rescales);
    state.counters["kit_widgets"] = kWidgets;
}
BENCHMARK(BM_RescalePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same page rescaled to the scale it already has: the containers skip it.
void BM_RescaleSameScale(benchmark::State &state)
{
    std::unique_ptr<zqclientbasewidget> page(buildPage());
    page->setScale(1);
    page->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        page->setScale(1);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RescaleSameScale)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
