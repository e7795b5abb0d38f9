// A login burst: a mixed fleet of virtual devices on 127.0.0.1 stored in a real database, loaded into the device
// list and the shared tree, and logged in by the staged start-up login through the device session engine. Prints
// the time until every device is online with all its channels online in the tree, and the longest stall of the
// event loop meanwhile: once with the staging as shipped, once with its ticks back to back (the client's own cost).
// The virtual devices run in this process at a lower priority, so that they stand for devices elsewhere rather
// than take the processor from the client. Usage: bench_loginburst [devices] [nice of the virtual devices, 10]
#include "zqbenchstall.h"
#include "zqbenchtree.h"
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqdevsession.h"
#include "zqdevsimdevice.h"
#include "zqdevsimfleet.h"
#include "zqdevthread.h"
#include "zqequipmentmodel.h"
#include "zqnet.h"
#include "zqtreemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Round
{
    double allOnlineMs = 0;
    double allChannelsMs = 0;
    double longestStallMs = 0;
    double longestOnCpuMs = 0;
    double guiCpuMs = 0;
    int over16 = 0;
    int over50 = 0;
    bool finished = false;
};

// A device counts once it is online and every channel it has is in the tree and online.
bool ready(const DeviceIteminfo *device, const zqtreemodel &tree, int channels)
{
    if (!device->isOnline())
        return false;
    const QList<zqchanneldata *> shown = tree.getDevChannels(quint64(device->m_id));
    if (shown.size() < channels)
        return false;
    return std::all_of(shown.begin(), shown.end(), [](const zqchanneldata *c) { return c->isOnline(); });
}

Round loginRound(zqEquipmentModel &list, zqtreemodel &tree, const QHash<qint64, int> &channels, int tickMs)
{
    Round round;
    QList<DeviceIteminfo *> waitingOnline = list.allDevices();
    QList<DeviceIteminfo *> waitingChannels = waitingOnline;
    list.loginTimer()->setInterval(tickMs);
    zqBenchStallMeter meter;
    QElapsedTimer clock;
    // Looked at every few milliseconds, not on every turn: the look itself must not be the stall.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        waitingOnline.erase(std::remove_if(waitingOnline.begin(), waitingOnline.end(),
                                           [](const DeviceIteminfo *d) { return d->isOnline(); }),
                            waitingOnline.end());
        if (waitingOnline.isEmpty() && round.allOnlineMs == 0)
            round.allOnlineMs = now;
        waitingChannels.erase(std::remove_if(waitingChannels.begin(), waitingChannels.end(),
                                             [&](const DeviceIteminfo *d) {
                                                 return ready(d, tree, channels.value(d->m_id));
                                             }),
                              waitingChannels.end());
        if (waitingChannels.isEmpty() && round.allChannelsMs == 0)
            round.allChannelsMs = now;
    });
    meter.start();
    clock.start();
    look.start();
    list.startUpLogin();
    round.finished = zqBenchSpin([&] { return round.allChannelsMs > 0 && round.allOnlineMs > 0; }, 300000);
    meter.stop();
    round.longestStallMs = meter.longestMs();
    round.longestOnCpuMs = meter.longestOnCpuMs();
    round.guiCpuMs = meter.onCpuMs();
    round.over16 = meter.over16();
    round.over50 = meter.over50();
    if (!round.finished)
        std::fprintf(stderr, "bench_loginburst: %d devices not online, %d without all channels online\n",
                     int(waitingOnline.size()), int(waitingChannels.size()));
    return round;
}

bool logoutAll(zqEquipmentModel &list, const zqdevsimfleet &fleet)
{
    list.logoutAllDevices();
    return zqBenchSpin(
        [&] {
            for (const DeviceIteminfo *d : list.allDevices())
                if (d->m_conn || d->isOnline())
                    return false;
            for (const zqdevsimfleetdevice &d : fleet.devices())
                if (d.device->loggedInSessions() > 0)
                    return false;
            return true;
        },
        60000);
}

} // namespace

int main(int argc, char **argv)
{
    zqBenchPrepare();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 256;
    const int simNice = argc > 2 ? std::max(0, std::min(19, atoi(argv[2]))) : 10;
    QTemporaryDir dir;
    if (!dir.isValid() || !zqBenchOpen(dir.path()))
        return 1;

    zqdevsimfleet fleet;
    std::string error;
    const zqdevsimfleetplan plan = zqdevsimfleetplan::mixed(count);
    if (!fleet.start(plan, &error)) {
        std::fprintf(stderr, "bench_loginburst: the fleet did not start: %s\n", error.c_str());
        return 1;
    }
    zqBenchNiceThreads("devsim", simNice);
    std::vector<zqBenchDevice> devices;
    int recorders = 0, cameras = 0, aiCameras = 0, channelTotal = 0;
    for (const zqdevsimfleetdevice &f : fleet.devices()) {
        zqBenchDevice device;
        device.name = QString::fromStdString(f.name);
        device.address = QString::fromStdString(f.address);
        device.mediaPort = f.mediaPort;
        device.webPort = f.httpPort;
        device.user = QString::fromStdString(f.user);
        device.password = QString::fromStdString(f.password);
        const bool recorder = f.kind == "recorder";
        device.devType = recorder ? DeviceIteminfo::DevNvr : DeviceIteminfo::DevIpc;
        (recorder ? recorders : f.kind == "ipc" ? cameras : aiCameras) += 1;
        for (int c = 0; c < f.channels; ++c)
            device.channelNames << QStringLiteral("CH%1").arg(c + 1);
        channelTotal += f.channels;
        devices.push_back(device);
    }
    if (!zqBenchStoreDevices(devices)) {
        std::fprintf(stderr, "bench_loginburst: the devices were not stored\n");
        return 1;
    }

    ZQNetInit();
    auto *thread = new zqdevthread;
    zqdevsession::instance()->setWorkThread(thread);
    int status = 0;
    {
        zqEquipmentModel list;
        zqtreemodel tree;
        tree.setEquipmentModel(&list);
        list.setTreeModel(&tree);
        zqBenchLoadSteps steps;
        if (!zqBenchLoad(list, tree, &steps) || list.deviceCount() != count) {
            std::fprintf(stderr, "bench_loginburst: the stored devices did not load\n");
            return 1;
        }
        // The channels each device reports, by the id the database gave it.
        QHash<qint64, int> channels;
        for (const DeviceIteminfo *d : list.allDevices())
            channels.insert(d->m_id, int(d->m_channelNum));

        std::printf("Login burst: %d virtual devices (%d recorders of 4-64 channels, %d IP cameras, %d AI cameras; "
                    "%d channels; virtual devices at nice %d)\n",
                    count, recorders, cameras, aiCameras, channelTotal, simNice);
        std::printf("  %-40s %11s %13s %9s %10s %6s %6s %9s\n", "staging", "all online", "all channels", "longest",
                    "of which", "over", "over", "GUI");
        std::printf("  %-40s %11s %13s %9s %10s %6s %6s %9s\n", "", "ms", "online ms", "stall ms", "on CPU ms",
                    "16 ms", "50 ms", "CPU ms");
        const int ticks[] = {zqEquipmentModel::kLoginTickMs, 0};
        for (int tick : ticks) {
            const Round r = loginRound(list, tree, channels, tick);
            const QByteArray label = tick ? QStringLiteral("as shipped: %1 at once, %2 per %3 ms")
                                                .arg(zqEquipmentModel::kLoginAtOnce)
                                                .arg(zqEquipmentModel::kLoginsPerTick)
                                                .arg(tick)
                                                .toUtf8()
                                          : QStringLiteral("ticks back to back (%1 per tick)")
                                                .arg(zqEquipmentModel::kLoginsPerTick)
                                                .toUtf8();
            std::printf("  %-40s %11.0f %13.0f %9.1f %10.1f %6d %6d %9.0f\n", label.constData(), r.allOnlineMs,
                        r.allChannelsMs, r.longestStallMs, r.longestOnCpuMs, r.over16, r.over50, r.guiCpuMs);
            if (!r.finished || !logoutAll(list, fleet)) {
                status = 1;
                break;
            }
        }
        const int batches = (count + zqEquipmentModel::kLoginsPerTick - 1) / zqEquipmentModel::kLoginsPerTick;
        std::printf("  floor of the staging: %d ticks of %d ms = %d ms (a coarse timer: within 5 %%) before the last login starts\n", batches,
                    zqEquipmentModel::kLoginTickMs, batches * zqEquipmentModel::kLoginTickMs);
        list.loginTimer()->setInterval(zqEquipmentModel::kLoginTickMs);
    }
    zqdevsession::instance()->setWorkThread(nullptr);
    thread->stopWork();
    zqBenchSpin([thread] { return !thread->isThreadRunning(); }, 10000);
    delete thread;
    fleet.stop();
    zqBenchClose();
    return status;
}
