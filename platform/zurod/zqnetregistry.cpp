#include "zqnetregistry.h"

#include <map>
#include <mutex>

namespace {

struct registry
{
    std::mutex lock;
    std::map<ZQNET_HANDLE, std::shared_ptr<zqnetobject>> objects;
    // Handles are never reused, so a stale handle finds nothing.
    ZQNET_HANDLE next = 0x5A51000000000001ull;
};

registry &table()
{
    // Kept until the process ends: library threads may still look handles up while statics are destroyed.
    static registry *r = new registry;
    return *r;
}

}  // namespace

namespace zqnetregistry {

ZQNET_HANDLE add(std::shared_ptr<zqnetobject> object)
{
    registry &r = table();
    std::lock_guard<std::mutex> lock(r.lock);
    const ZQNET_HANDLE handle = r.next++;
    r.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<zqnetobject> find(ZQNET_HANDLE handle)
{
    registry &r = table();
    std::lock_guard<std::mutex> lock(r.lock);
    const auto it = r.objects.find(handle);
    return it == r.objects.end() ? nullptr : it->second;
}

std::shared_ptr<zqnetobject> take(ZQNET_HANDLE handle)
{
    registry &r = table();
    std::lock_guard<std::mutex> lock(r.lock);
    const auto it = r.objects.find(handle);
    if (it == r.objects.end())
        return nullptr;
    std::shared_ptr<zqnetobject> object = std::move(it->second);
    r.objects.erase(it);
    return object;
}

std::vector<std::shared_ptr<zqnetobject>> takeAll()
{
    registry &r = table();
    std::lock_guard<std::mutex> lock(r.lock);
    std::vector<std::shared_ptr<zqnetobject>> all;
    for (auto &entry : r.objects)
        all.push_back(std::move(entry.second));
    r.objects.clear();
    return all;
}

}  // namespace zqnetregistry
