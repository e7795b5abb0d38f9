#include "vendor_standin.h"

#include "sdkwrapper.h"
#include "wrapper_handles.h"

namespace vendor_standin {
namespace {

struct device
{
    int kind;
};

bool isDevice(int kind, void *handle) { return wrapper_handles::known(handle, kind, wrapper_handles::device_handle); }
bool isSession(int kind, void *handle)
{
    return wrapper_handles::known(handle, kind, wrapper_handles::session_handle);
}

}  // namespace

void *create(int kind)
{
    auto *d = new device{kind};
    wrapper_handles::add(d, kind, wrapper_handles::device_handle);
    return d;
}

int destroy(int kind, void *handle)
{
    if (!isDevice(kind, handle))
        return SDKWRAPPER_NO_DEVICE;
    wrapper_handles::remove(handle);
    delete static_cast<device *>(handle);
    return SDKWRAPPER_OK;
}

int logout(int kind, void *handle) { return isDevice(kind, handle) ? SDKWRAPPER_OK : SDKWRAPPER_NO_DEVICE; }

int device_call(int kind, void *handle) { return isDevice(kind, handle) ? SDKWRAPPER_FAILED : SDKWRAPPER_NO_DEVICE; }

int session_call(int kind, void *handle)
{
    return isSession(kind, handle) ? SDKWRAPPER_FAILED : SDKWRAPPER_NO_SESSION;
}

int stop(int kind, void *handle) { return session_call(kind, handle); }

int session_value(int, void *) { return 0; }

}  // namespace vendor_standin
