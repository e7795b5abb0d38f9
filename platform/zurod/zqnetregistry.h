#pragma once

#include "zqnet.h"

#include <memory>
#include <vector>

// Anything a handle of the library stands for: a connection, a session, a tunnel.
class zqnetobject
{
public:
    virtual ~zqnetobject() = default;
    // Ends the object's work; after it returns no callback of the object runs or starts. Safe to call twice.
    virtual void stop() = 0;
};

// The process-wide table from handles to live objects.
namespace zqnetregistry {

ZQNET_HANDLE add(std::shared_ptr<zqnetobject> object);
std::shared_ptr<zqnetobject> find(ZQNET_HANDLE handle);
std::shared_ptr<zqnetobject> take(ZQNET_HANDLE handle);
std::vector<std::shared_ptr<zqnetobject>> takeAll();

template <class T>
std::shared_ptr<T> findAs(ZQNET_HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(find(handle));
}

template <class T>
std::shared_ptr<T> takeAs(ZQNET_HANDLE handle)
{
    if (!findAs<T>(handle))
        return nullptr;
    return std::dynamic_pointer_cast<T>(take(handle));
}

}  // namespace zqnetregistry
