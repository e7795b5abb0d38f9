#pragma once

#include "base_instance.h"

#include <functional>

// A session that holds one handle of the network library while it runs: a talk, an upgrade, a tunnel or an HTTP
// request. Its start ends by opening the handle, its stop closes it.
class handle_session : public base_instance
{
public:
    using stop_call = int (*)(ZQNET_HANDLE *);

    handle_session(wrapper_device *device, int kindCode, const char *className, stop_call stopCall);
    ~handle_session() override;

    int stop() override;

protected:
    // Makes the library call that gives the handle. False without one, with the start's fail entry; the success
    // entry is written when this is the start's last step.
    bool open(const std::function<ZQNET_HANDLE()> &startCall, bool lastStep = true);
    // Neither running nor holding a handle: a stop has nothing to do.
    bool idle() const { return !m_running.load() && !m_handle.load(); }
    // Once this has returned no report runs and the library calls back no more.
    void close();

    std::atomic<ZQNET_HANDLE> m_handle{0};

private:
    const stop_call m_stopCall;
};
