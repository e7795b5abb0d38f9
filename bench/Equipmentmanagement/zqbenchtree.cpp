#include "zqbenchtree.h"

#include "deviceiteminfo.h"
#include "qdatabaseevent.h"
#include "zqchanneldata.h"
#include "zqdbeventreceiver.h"
#include "zqdbtestutil.h"
#include "zqequipmentmodel.h"
#include "zqequipmenttable.h"
#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqtreemodel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

void zqBenchPrepare()
{
    zqSetUpTempHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Hundreds of devices log every step; printing it would be most of the time measured.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
}

bool zqBenchOpen(const QString &dir)
{
    zqDbTestInit();
    if (!zqOpenFreshDatabases(dir)) {
        std::fprintf(stderr, "the databases did not open\n");
        return false;
    }
    g_loginMode = kLocalLoginMode;
    return true;
}

void zqBenchClose() { zqCloseDatabases(); }

bool zqBenchSpin(const std::function<bool()> &done, int timeoutMs)
{
    // Wakes the loop now and then when nothing else does.
    QTimer tick;
    tick.start(5);
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool zqBenchStoreDevices(const std::vector<zqBenchDevice> &devices)
{
    std::vector<std::unique_ptr<DeviceIteminfo>> records;
    std::vector<std::unique_ptr<zqgroupdata>> groups;
    std::vector<std::unique_ptr<zqchanneldata>> channels;
    zqDeviceAddItems items;
    for (const zqBenchDevice &d : devices) {
        auto device = std::make_unique<DeviceIteminfo>();
        device->m_name = d.name;
        device->m_address = d.address;
        device->m_port = quint16(d.mediaPort);
        device->m_mediaPort = quint16(d.mediaPort);
        device->m_webPort = quint16(d.webPort);
        device->m_loginPortType = DeviceIteminfo::ProtocolMedia;
        device->m_devType = d.devType;
        device->m_user = d.user;
        device->m_password = d.password;
        device->m_channelNum = quint32(d.channelNames.size());
        auto group = std::make_unique<zqgroupdata>();
        group->setName(d.name);
        group->m_groupType = zqgroupdata::DeviceGroup;
        group->m_parentId = zqtreemodel::kDeviceRootId;
        zqDeviceAddEntry entry;
        entry.device = device.get();
        entry.deviceGroup = group.get();
        for (int no = 0; no < d.channelNames.size(); ++no) {
            auto channel = std::make_unique<zqchanneldata>();
            channel->setName(d.channelNames.at(no));
            channel->m_channelNo = quint64(no);
            channel->m_sortKey = quint64(no);
            entry.channels << channel.get();
            channels.push_back(std::move(channel));
        }
        items.insert(quint32(items.size()), entry);
        records.push_back(std::move(device));
        groups.push_back(std::move(group));
    }
    zqDbEventReceiver receiver;
    zqEquipmentTable().addDeviceItem(&items, &receiver);
    return zqBenchSpin([&] { return !receiver.events.isEmpty(); }, 600000) && receiver.events.first().success();
}

bool zqBenchLoad(zqEquipmentModel &list, zqtreemodel &tree, zqBenchLoadSteps *steps)
{
    zqDbEventReceiver receiver;
    const auto answered = [&receiver](int count) {
        return zqBenchSpin([&] { return receiver.events.size() >= count; }, 120000)
               && receiver.events.at(count - 1).success();
    };
    QElapsedTimer clock;
    clock.start();
    const auto lap = [&clock] { return double(clock.nsecsElapsed()) / 1e6; };
    QList<DeviceIteminfo *> loaded;
    zqEquipmentTable().queryDevices(&loaded, &receiver, g_loginMode);
    if (!answered(1))
        return false;
    steps->devicesRead = lap();
    list.loadDevices(loaded);
    qDeleteAll(loaded);
    steps->devicesLoaded = lap();
    tree.loadGroups(&receiver);
    if (!answered(2))
        return false;
    tree.buildGroupsFromRows();
    steps->groupsBuilt = lap();
    tree.loadChannels(&receiver);
    if (!answered(3))
        return false;
    tree.buildChannelsFromRows();
    steps->channelsBuilt = lap();
    tree.createRootNodes();
    steps->rootsBuilt = lap();
    return true;
}

double zqBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

int zqBenchNiceThreads(const char *prefix, int nice)
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int changed = 0;
    while (dirent *e = readdir(tasks)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.compare(0, std::strlen(prefix), prefix) == 0
            && setpriority(PRIO_PROCESS, id_t(std::atoi(e->d_name)), nice) == 0)
            ++changed;
    }
    closedir(tasks);
    return changed;
}
