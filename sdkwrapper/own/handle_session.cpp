#include "handle_session.h"

handle_session::handle_session(wrapper_device *device, int kindCode, const char *className, stop_call stopCall)
    : base_instance(device, kindCode, className), m_stopCall(stopCall)
{
}

handle_session::~handle_session() { handle_session::stop(); }

int handle_session::stop()
{
    if (idle())
        return SDKWRAPPER_OK;
    close();
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

bool handle_session::open(const std::function<ZQNET_HANDLE()> &startCall, bool lastStep)
{
    // Running before the call: the library may report before it returns.
    m_running = true;
    const ZQNET_HANDLE handle = startCall();
    m_handle = handle;
    if (!handle)
        m_running = false;
    if (!handle || lastStep)
        log_result("start", handle != 0);
    return handle != 0;
}

void handle_session::close()
{
    m_running = false;
    quiesce_reports();
    ZQNET_HANDLE handle = m_handle.exchange(0);
    if (handle)
        m_stopCall(&handle);
}
