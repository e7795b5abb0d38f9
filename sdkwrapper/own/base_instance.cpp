#include "base_instance.h"

#include "wrapper_device.h"
#include "wrapper_handles.h"
#include "wrapper_json.h"
#include "wrapper_log.h"

struct base_instance::reporter::report_door
{
    zqcallbackgate gate;
    std::mutex lock;
    std::condition_variable turn;
    bool busy = false;
    bool closing = false;

    // Runs the call once no other report runs, unless a stop has come meanwhile or `still` says no; true when it ran.
    bool in_turn(const std::function<bool()> &still, const std::function<void()> &call)
    {
        bool ran = false;
        gate.run([&] {
            std::unique_lock<std::mutex> guard(lock);
            turn.wait(guard, [&] { return !busy || closing; });
            if (closing || !still())
                return;
            busy = true;
            guard.unlock();
            call();
            ran = true;
            // The call may have deleted the session: only the door is left to touch.
            guard.lock();
            busy = false;
            turn.notify_all();
        });
        return ran;
    }
};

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

void base_instance::quiesce_reports()
{
    {
        std::lock_guard<std::mutex> guard(m_door->lock);
        m_door->closing = true;
    }
    m_door->turn.notify_all();
    m_door->gate.close();
}

void base_instance::report_call(const std::function<void()> &call)
{
    const std::shared_ptr<report_door> door = m_door;
    door->in_turn([this] { return m_running.load(); }, call);
}

void base_instance::report_text(sdkwrapper_status_callback callback, void *user, const char *text)
{
    if (!text || !*text || !callback)
        return;
    report_call([&] { callback(text, user); });
}

base_instance::reporter base_instance::reports() const
{
    reporter r;
    r.m_door = m_door;
    return r;
}

bool base_instance::reporter::report(sdkwrapper_status_callback callback, void *user, const char *text) const
{
    const std::shared_ptr<report_door> door = m_door;
    return door && door->in_turn([] { return true; }, [&] {
        if (callback)
            callback(text, user);
    });
}

void base_instance::report_status(sdkwrapper_status_callback callback, void *user, const Json::Value &status)
{
    report_text(callback, user, wrapper_json::styled(status).c_str());
}

void base_instance::set_log_address(const std::string &address)
{
    m_deviceName = address;
    m_logByAddress = true;
}

void base_instance::log_entry(const char *operation, const char *outcome) const
{
    const char *name = m_logName.empty() ? m_className.c_str() : m_logName.c_str();
    if (!m_hasDevice && !m_logByAddress)
        device_log("[:] call <%s %s> %s\n", name, operation, outcome);
    else if (m_logChannel >= 0)
        device_log("[%s ch:%lld] call <%s %s> %s\n", m_deviceName.c_str(), static_cast<long long>(m_logChannel), name,
                   operation, outcome);
    else
        device_log("[%s] call <%s %s> %s\n", m_deviceName.c_str(), name, operation, outcome);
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
