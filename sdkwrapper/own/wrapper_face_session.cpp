#include "wrapper_face_session.h"

#include "human_face_alarm_report.h"
#include "human_face_remote_param.h"
#include "wrapper_device.h"

#include <cstring>

namespace {
constexpr int kOpened = 1;
constexpr int kFailed = 2;
}  // namespace

wrapper_face_session::wrapper_face_session(wrapper_device *device, int kindCode, const char *className)
    : base_instance(device, kindCode, className), m_connection(device ? device->connection() : 0)
{
}

int wrapper_face_session::start_channel(start_fn start, void *libraryDataCallback,
                                        const sdkwrapper_face_request &request)
{
    begin_start();
    m_dataCallback = request.dataCallback;
    m_statusCallback = request.statusCallback;
    m_user = request.user;
    ZQNET_ALARM_INFO_REQUEST r;
    std::memset(&r, 0, sizeof r);
    r.dataCallback = libraryDataCallback;
    r.statusCallback = statusCallback;
    r.userValue = this;
    // Before the start: the channel may report that it opened before the start call returns.
    m_running = true;
    const ZQNET_HANDLE handle = start(m_connection, &r);
    m_handle = handle;
    if (!handle)
        m_running = false;
    log_result("start", handle != 0);
    return handle ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int wrapper_face_session::stop_channel(stop_fn stop)
{
    if (!m_running.load() && !m_handle.load())
        return SDKWRAPPER_OK;
    m_running = false;
    quiesce_reports();
    ZQNET_HANDLE handle = m_handle.exchange(0);
    if (handle)
        stop(&handle);
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

int wrapper_face_session::statusCallback(int code, void *user)
{
    auto *self = static_cast<wrapper_face_session *>(user);
    const char *word = code == kOpened ? "success" : code == kFailed ? "fail" : nullptr;
    if (word) {
        Json::Value status;
        status["status"] = word;
        self->report_status(self->m_statusCallback, self->m_user, status);
    }
    return 0;
}

void *own_start_face_session(const sdkwrapper_face_request *request, bool report)
{
    wrapper_device *device = request ? wrapper_device::of(request->device) : nullptr;
    if (!device)
        return nullptr;
    if (!report) {
        auto *session = new human_face_remote_param(device);
        return finish_make(session, session->start(*request));
    }
    // The common case is refused before anything opens; two starts at once are settled by the registration.
    if (device->has_session_of_kind(base_instance::kind_human_face_alarm_report))
        return nullptr;
    auto *session = new human_face_alarm_report(device);
    if (session->start(*request) != SDKWRAPPER_OK || !device->register_unique_session(session)) {
        delete session;
        return nullptr;
    }
    return session;
}
