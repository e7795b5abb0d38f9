#include "human_face_remote_param.h"

#include <cstring>

human_face_remote_param::human_face_remote_param(wrapper_device *device)
    : wrapper_face_session(device, kind_human_face_remote_param, "human_face_remote_param")
{
}

human_face_remote_param::~human_face_remote_param() { human_face_remote_param::stop(); }

int human_face_remote_param::start(const sdkwrapper_face_request &request)
{
    return start_channel(ZQNetStartAlarmParamInfo, reinterpret_cast<void *>(answerCallback), request);
}

int human_face_remote_param::stop() { return stop_channel(ZQNetStopAlarmParamInfo); }

int human_face_remote_param::send_data(const void *data, int length)
{
    const ZQNET_HANDLE handle = m_handle.load();
    if (!m_running.load() || !handle || !data || length <= 0 || length > kMaxSend)
        return SDKWRAPPER_FAILED;
    ZQNET_ALARM_PARAM_SEND send;
    std::memset(&send, 0, sizeof send);
    send.data = data;
    send.length = length;
    return ZQNetSendAlarmParamJson(handle, &send) ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int human_face_remote_param::answerCallback(const unsigned char *data, unsigned int length, void *user)
{
    auto *self = static_cast<human_face_remote_param *>(user);
    self->report_call([&] {
        if (auto callback = reinterpret_cast<sdkwrapper_face_param_callback>(self->m_dataCallback))
            callback(data, length, self->m_user);
    });
    return 0;
}
