#pragma once

#include "base_instance.h"

// What the two sessions of an AI device's dedicated channels share: the subscription of the network library, the
// caller's data and status callbacks, and the status reports ({"status": "success"} when the channel opened,
// "fail" when it failed or closed). Operations come from the caller's threads, the callbacks from the library's.
class wrapper_face_session : public base_instance
{
public:
    static int statusCallback(int code, void *user);

protected:
    using start_fn = ZQNET_HANDLE (*)(ZQNET_HANDLE connection, const ZQNET_ALARM_INFO_REQUEST *request);
    using stop_fn = int (*)(ZQNET_HANDLE *handle);

    wrapper_face_session(wrapper_device *device, int kindCode, const char *className);

    // Opens the channel with this session's data callback of the library; 0 or -1.
    int start_channel(start_fn start, void *libraryDataCallback, const sdkwrapper_face_request &request);
    int stop_channel(stop_fn stop);

    ZQNET_HANDLE m_connection = 0;
    std::atomic<ZQNET_HANDLE> m_handle{0};
    void *m_dataCallback = nullptr;
    sdkwrapper_status_callback m_statusCallback = nullptr;
    void *m_user = nullptr;
};

// The maker of both: the AI report subscription (report true, at most one per device) or a parameter channel.
void *own_start_face_session(const sdkwrapper_face_request *request, bool report);
