#include "wrapper_handles.h"

#include <map>
#include <mutex>

namespace wrapper_handles {
namespace {

struct entry
{
    int kind;
    role r;
};

std::mutex &lock()
{
    static std::mutex m;
    return m;
}

std::map<void *, entry> &table()
{
    static std::map<void *, entry> t;
    return t;
}

}  // namespace

void add(void *handle, int kind, role r)
{
    std::lock_guard<std::mutex> guard(lock());
    table()[handle] = entry{kind, r};
}

void remove(void *handle)
{
    std::lock_guard<std::mutex> guard(lock());
    table().erase(handle);
}

bool known(void *handle, int kind, role r)
{
    if (!handle)
        return false;
    std::lock_guard<std::mutex> guard(lock());
    const auto it = table().find(handle);
    return it != table().end() && it->second.kind == kind && it->second.r == r;
}

}  // namespace wrapper_handles
