// 1,000 stored devices of 16 channels each: the time to load them into the device list and the shared tree the way
// the client starts, until a tree view over the device-management proxy has painted, with the longest stall of
// the event loop meanwhile; then the time of one search keystroke on the proxy, median and worst of the runs.
// Usage: bench_treeload [devices] [channels] [runs]
#include "zqbenchstall.h"
#include "zqbenchtree.h"
#include "zqequipmentmodel.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

// The view type of the device-management tree, and the preview tree's, whose channels follow the search text.
constexpr int kManagementView = 3;
constexpr int kPreviewView = 0;

QString channelName(int device, int channel)
{
    // Every fourth channel watches a lobby: the text that matches many.
    return QStringLiteral("Cam %1-%2%3")
        .arg(device, 4, 10, QLatin1Char('0'))
        .arg(channel + 1, 2, 10, QLatin1Char('0'))
        .arg(channel % 4 == 0 ? QStringLiteral(" Lobby") : QString());
}

// Rows the proxy shows below index, all levels.
int shownRows(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    int rows = model.rowCount(parent);
    for (int row = 0, n = rows; row < n; ++row)
        rows += shownRows(model, model.index(row, 0, parent));
    return rows;
}

struct Keystroke
{
    std::vector<double> proxyMs;
    std::vector<double> shownMs;
    int rows = 0;
};

} // namespace

int main(int argc, char **argv)
{
    zqBenchPrepare();
    QApplication app(argc, argv);
    const int deviceCount = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int channelCount = argc > 2 ? std::max(1, atoi(argv[2])) : 16;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 20;
    QTemporaryDir dir;
    if (!dir.isValid() || !zqBenchOpen(dir.path()))
        return 1;

    std::vector<zqBenchDevice> devices;
    for (int d = 0; d < deviceCount; ++d) {
        zqBenchDevice device;
        device.name = QStringLiteral("NVR %1").arg(d, 4, 10, QLatin1Char('0'));
        device.address = QStringLiteral("10.%1.%2.%3").arg(d / 65536).arg(d / 256 % 256).arg(d % 256);
        device.mediaPort = 34567;
        device.devType = 3;
        for (int c = 0; c < channelCount; ++c)
            device.channelNames << channelName(d, c);
        devices.push_back(device);
    }
    if (!zqBenchStoreDevices(devices)) {
        std::fprintf(stderr, "bench_treeload: the devices were not stored\n");
        return 1;
    }

    zqBenchStallMeter meter;
    {
        zqEquipmentModel list;
        zqtreemodel tree;
        tree.setEquipmentModel(&list);
        list.setTreeModel(&tree);
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::darkCyan);
        const QIcon icon(pixmap);
        tree.setIconSource([icon](zqtreenodehost::IconKind, int, bool) { return icon; });

        meter.start();
        QElapsedTimer clock;
        clock.start();
        zqBenchLoadSteps steps;
        if (!zqBenchLoad(list, tree, &steps)) {
            std::fprintf(stderr, "bench_treeload: the load did not finish\n");
            return 1;
        }
        zqtreemodelproxy proxy(1);
        proxy.setSourceModel(&tree);
        proxy.setFilterType(kManagementView);
        QTreeView view;
        view.setHeaderHidden(true);
        view.setModel(&proxy);
        view.resize(360, 900);
        // The device root open, as the management page shows it.
        view.expand(proxy.index(0, 0));
        view.show();
        if (!zqBenchSpin([&] { return view.windowHandle() && view.windowHandle()->isExposed(); }, 10000)) {
            std::fprintf(stderr, "bench_treeload: the view was not shown\n");
            return 1;
        }
        view.grab();
        const double shown = double(clock.nsecsElapsed()) / 1e6;
        meter.stop();

        std::printf("Tree load: %d devices x %d channels (%d channel rows), encrypted database\n", deviceCount,
                    channelCount, deviceCount * channelCount);
        std::printf("  %-34s %10s\n", "step", "ms (from start)");
        std::printf("  %-34s %10.1f\n", "devices read", steps.devicesRead);
        std::printf("  %-34s %10.1f\n", "devices in the list", steps.devicesLoaded);
        std::printf("  %-34s %10.1f\n", "groups read and built", steps.groupsBuilt);
        std::printf("  %-34s %10.1f\n", "channels read and built", steps.channelsBuilt);
        std::printf("  %-34s %10.1f\n", "roots made", steps.rootsBuilt);
        std::printf("  %-34s %10.1f\n", "view shown and painted", shown);
        std::printf("  %-34s %10.1f   (on CPU %.1f ms; over 16 ms: %d, over 50 ms: %d)\n",
                    "longest event-loop stall", meter.longestMs(), meter.longestOnCpuMs(), meter.over16(),
                    meter.over50());
        std::printf("  %-34s %10.1f\n", "GUI thread on CPU", meter.onCpuMs());

        // Keystrokes: one channel, a quarter of them, and the search cleared, in turn.
        const QStringList texts{channelName(deviceCount / 2, channelCount - 1).left(11), QStringLiteral("Lobby"),
                                QString()};
        for (int viewType : {kManagementView, kPreviewView}) {
            proxy.setFilterType(viewType);
            std::vector<Keystroke> keys(size_t(texts.size()));
            for (int run = 0; run < runs; ++run) {
                for (int t = 0; t < texts.size(); ++t) {
                    QElapsedTimer key;
                    key.start();
                    proxy.setSearchRegExp(QRegExp(texts.at(t), Qt::CaseInsensitive, QRegExp::FixedString));
                    proxy.update();
                    keys[size_t(t)].proxyMs.push_back(double(key.nsecsElapsed()) / 1e6);
                    // What the search edit does next: open every row, then the view lays out and paints.
                    view.expandAll();
                    view.viewport()->repaint();
                    keys[size_t(t)].shownMs.push_back(double(key.nsecsElapsed()) / 1e6);
                    if (run == 0)
                        keys[size_t(t)].rows = shownRows(proxy);
                }
            }
            std::printf("Search keystroke, view type %d, %d runs (ms)\n", viewType, runs);
            std::printf("  %-16s %8s %10s %10s %14s %14s\n", "text", "rows", "proxy med", "proxy max",
                        "+expand+paint", "+expand+paint");
            std::printf("  %-16s %8s %10s %10s %14s %14s\n", "", "", "", "", "med", "max");
            for (int t = 0; t < texts.size(); ++t) {
                const Keystroke &k = keys[size_t(t)];
                const QByteArray label = texts.at(t).isEmpty() ? QByteArray("(cleared)")
                                                               : ('"' + texts.at(t).toUtf8() + '"');
                std::printf("  %-16s %8d %10.2f %10.2f %14.2f %14.2f\n", label.constData(), k.rows,
                            zqBenchMedian(k.proxyMs), *std::max_element(k.proxyMs.begin(), k.proxyMs.end()),
                            zqBenchMedian(k.shownMs), *std::max_element(k.shownMs.begin(), k.shownMs.end()));
            }
        }
    }
    zqBenchClose();
    return 0;
}
