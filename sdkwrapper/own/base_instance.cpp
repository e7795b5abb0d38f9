#include "base_instance.h"

#include "wrapper_device.h"
#include "wrapper_handles.h"
#include "wrapper_json.h"
#include "wrapper_log.h"

base_instance::base_instance(wrapper_device *device, int kindCode, const char *className)
    : m_device(device), m_hasDevice(device != nullptr), m_kindCode(kindCode), m_className(className),
      m_deviceName(device ? device->log_address() : std::string()), m_door(std::make_shared<report_door>())
{
    wrapper_handles::add(this, SDK_KIND_OWN, wrapper_handles::session_handle);
}

base_instance::~base_instance() { wrapper_handles::remove(this); }

base_instance *base_instance::of(void *handle)
{
    return wrapper_handles::resolve<base_instance>(handle, SDK_KIND_OWN, wrapper_handles::session_handle);
}

void base_instance::begin_start()
{
    stop();
    // No library calls this session back now: a fresh gate lets the new start's reports through.
    if (m_door->gate.closed())
        m_door = std::make_shared<report_door>();
}

void base_instance::quiesce_reports() { m_door->gate.close(); }

void base_instance::report_text(sdkwrapper_status_callback callback, void *user, const char *text)
{
    if (!text || !*text)
        return;
    report_call([&] {
        if (callback)
            callback(text, user);
    });
}

void base_instance::report_status(sdkwrapper_status_callback callback, void *user, const Json::Value &status)
{
    report_text(callback, user, wrapper_json::styled(status).c_str());
}

void base_instance::log_entry(const char *operation, const char *outcome) const
{
    if (!m_hasDevice)
        device_log("[:] call <%s %s> %s\n", m_className.c_str(), operation, outcome);
    else if (m_logChannel >= 0)
        device_log("[%s ch:%lld] call <%s %s> %s\n", m_deviceName.c_str(), static_cast<long long>(m_logChannel),
                   m_className.c_str(), operation, outcome);
    else
        device_log("[%s] call <%s %s> %s\n", m_deviceName.c_str(), m_className.c_str(), operation, outcome);
}

void base_instance::log_result(const char *operation, bool success) const
{
    log_entry(operation, success ? "result:success" : "result:fail");
}

void base_instance::log_error(const char *operation, const char *word) const
{
    log_entry(operation, (std::string("error:") + word).c_str());
}

void *finish_make(base_instance *session, int startResult)
{
    if (startResult != 0) {
        delete session;
        return nullptr;
    }
    if (session->device())
        session->device()->register_session(session);
    return session;
}
