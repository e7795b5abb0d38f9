#include "zqdevsimfleet.h"

#include "zqdevsim.h"
#include "zqdevsimdevice.h"

#include <algorithm>

namespace {

const char *const kKinds[] = {"recorder", "ipc", "aicamera"};

// The kind and the number among its kind of every device, spread so that each kind keeps its share of any
// first devices.
std::vector<std::pair<int, int>> layout(const zqdevsimfleetplan &plan)
{
    const int counts[] = {std::max(0, plan.recorders), std::max(0, plan.cameras), std::max(0, plan.aiCameras)};
    const int total = counts[0] + counts[1] + counts[2];
    std::vector<std::pair<int, int>> out;
    int used[] = {0, 0, 0};
    for (int i = 0; i < total; ++i) {
        int best = -1;
        double bestDeficit = 0;
        for (int k = 0; k < 3; ++k) {
            if (used[k] >= counts[k])
                continue;
            const double deficit = double(counts[k]) * (i + 1) / total - used[k];
            if (best < 0 || deficit > bestDeficit) {
                best = k;
                bestDeficit = deficit;
            }
        }
        out.emplace_back(best, used[best]++);
    }
    return out;
}

}  // namespace

zqdevsimfleetplan zqdevsimfleetplan::mixed(int count)
{
    zqdevsimfleetplan plan;
    count = std::max(0, count);
    plan.aiCameras = count >= 3 ? std::max(1, count / 20) : 0;
    plan.cameras = count >= 2 ? std::max(1, count * 35 / 100) : 0;
    plan.recorders = count - plan.aiCameras - plan.cameras;
    return plan;
}

zqdevsimfleet::zqdevsimfleet() = default;

zqdevsimfleet::~zqdevsimfleet()
{
    stop();
}

int zqdevsimfleet::count(const zqdevsimfleetplan &plan)
{
    return int(layout(plan).size());
}

zqdevsimdeviceconfig zqdevsimfleet::deviceConfig(const zqdevsimfleetplan &plan, int index)
{
    const std::vector<std::pair<int, int>> kinds = layout(plan);
    zqdevsimdeviceconfig d;
    if (index < 0 || index >= int(kinds.size()))
        return d;
    const int kind = kinds[size_t(index)].first;
    const int ofKind = kinds[size_t(index)].second;
    d.kind = kKinds[kind];
    d.protocol = plan.protocol;
    d.https = plan.https;
    if (kind == 0) {
        d.channels = plan.recorderChannels.empty()
                         ? 8
                         : plan.recorderChannels[size_t(ofKind) % plan.recorderChannels.size()];
        d.name = "Fleet NVR " + std::to_string(ofKind + 1);
    } else {
        d.channels = 1;
        d.name = std::string(kind == 1 ? "Fleet IPC " : "Fleet AI camera ") + std::to_string(ofKind + 1);
    }
    zqdevsimuser user;
    user.name = plan.user;
    user.password = plan.ownPasswords ? plan.password + std::to_string(index + 1) : plan.password;
    d.users = {user};
    if (plan.light) {
        d.mainWidth = 160;
        d.mainHeight = 96;
        d.subWidth = 96;
        d.subHeight = 64;
        d.fps = 10;
        d.recordFps = 5;
        d.loopSeconds = 1;
        d.recordDays = 1;
    }
    return d;
}

bool zqdevsimfleet::start(const zqdevsimfleetplan &plan, std::string *error)
{
    stop();
    m_sim = std::make_unique<zqdevsim>();
    if (!m_sim->start(error))
        return false;
    const int total = count(plan);
    for (int i = 0; i < total; ++i) {
        const zqdevsimdeviceconfig config = deviceConfig(plan, i);
        const int index = m_sim->addDevice(config, error);
        if (index < 0) {
            stop();
            return false;
        }
        zqdevsimdevice *d = m_sim->device(index);
        zqdevsimfleetdevice f;
        f.index = index;
        f.kind = config.kind;
        f.name = config.name;
        f.channels = config.channels;
        f.mediaPort = d->mediaPort();
        f.httpPort = d->httpPort();
        f.httpsPort = d->httpsPort();
        f.user = config.users.front().name;
        f.password = config.users.front().password;
        f.p2pId = d->p2pId();
        f.mac = d->mac();
        f.device = d;
        m_devices.push_back(f);
    }
    return true;
}

void zqdevsimfleet::stop()
{
    m_devices.clear();
    if (m_sim)
        m_sim->stop();
    m_sim.reset();
}
