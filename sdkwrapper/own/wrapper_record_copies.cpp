#include "wrapper_record_copies.h"

#include <deque>
#include <map>
#include <mutex>

namespace wrapper_record_copies {
namespace {

struct device_copies
{
    std::map<uint64_t, copy> byId;
    std::map<std::string, uint64_t> byContent;
    std::deque<uint64_t> order;
};

struct registry
{
    std::mutex lock;
    std::map<const void *, device_copies> devices;
    uint64_t lastId = 0;
};

registry &instance()
{
    static registry r;
    return r;
}

std::string contentOf(const copy &c)
{
    std::string key;
    for (int32_t v : {c.channel, c.stream_kind, int32_t(c.format)})
        key.append(reinterpret_cast<const char *>(&v), sizeof v);
    key.append(reinterpret_cast<const char *>(c.record.data()), c.record.size());
    return key + c.text;
}

}  // namespace

uint64_t add(const void *device, const copy &c)
{
    registry &r = instance();
    const std::string content = contentOf(c);
    std::lock_guard<std::mutex> guard(r.lock);
    device_copies &d = r.devices[device];
    const auto known = d.byContent.find(content);
    if (known != d.byContent.end())
        return known->second;
    const uint64_t id = ++r.lastId;
    d.byId.emplace(id, c);
    d.byContent.emplace(content, id);
    d.order.push_back(id);
    if (d.order.size() > kMaxPerDevice) {
        const auto oldest = d.byId.find(d.order.front());
        d.byContent.erase(contentOf(oldest->second));
        d.byId.erase(oldest);
        d.order.pop_front();
    }
    return id;
}

bool find(const void *device, uint64_t id, copy &out)
{
    registry &r = instance();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto d = r.devices.find(device);
    if (d == r.devices.end())
        return false;
    const auto it = d->second.byId.find(id);
    if (it == d->second.byId.end())
        return false;
    out = it->second;
    return true;
}

void forget(const void *device)
{
    registry &r = instance();
    std::lock_guard<std::mutex> guard(r.lock);
    r.devices.erase(device);
}

size_t count(const void *device)
{
    registry &r = instance();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto d = r.devices.find(device);
    return d == r.devices.end() ? 0 : d->second.byId.size();
}

}  // namespace wrapper_record_copies
