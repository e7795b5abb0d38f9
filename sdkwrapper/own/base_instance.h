#pragma once

#include "sdkwrapper.h"
#include "zqcallbackgate.h"
#include "zqnet.h"

#include <json/json.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class wrapper_device;

// The base of every own-kind session. A maker makes and starts a session and hands its address out as the
// session handle; the call surface reaches it through the virtual operations; a stop function stops and
// deletes it. Sessions of a device are registered in that device's session map.
// Operations run on the caller's threads, the callbacks on the libraries' threads.
class base_instance
{
public:
    enum kind_code {
        kind_convert_file_type = 0,
        kind_download_record = 1,
        kind_human_face_alarm_report = 2,
        kind_human_face_remote_param = 3,
        kind_local_playback = 4,
        kind_preview = 6,
        kind_remote_playback = 7,
        kind_search_record = 9,
        kind_talk = 10,
        kind_upgrade = 11,
        kind_sync_playback = 12,
        kind_p2p_tunnel = 13,
        kind_http_client = 14,
    };

    // Result codes of the session operations beyond those of the call surface.
    enum result {
        result_unknown_error = -2,
        result_file_not_found = -8,
        result_file_access_error = -9,
        result_need_password = -10,
        result_ptz_param_error = -12,
        result_need_login = -13,
        result_other_maker_mp4 = -15,
        result_unknown_mp4 = -16,
        result_ptz_refused = -18,
        result_no_reverse = -19,
        result_decode_failed = -21,
        result_crc_failed = -22,
    };

    base_instance(wrapper_device *device, int kindCode, const char *className);
    virtual ~base_instance();
    base_instance(const base_instance &) = delete;
    base_instance &operator=(const base_instance &) = delete;

    // A session handle of the call surface, or null when it names no living session.
    static base_instance *of(void *handle);

    virtual int stop() = 0;
    virtual void *pop_cached_frame() { return nullptr; }
    virtual int switch_stream(const char *) { return -1; }
    virtual int seek_by_time(const char *) { return -1; }
    virtual int seek(const char *) { return -1; }
    virtual int set_play_mode(const char *) { return -1; }
    virtual int seek_by_key_frame(int, int, int) { return -1; }
    virtual int send_data(const void *, int) { return -1; }
    virtual int restart_record_stream() { return -1; }
    virtual int stop_record_stream() { return -1; }
    virtual bool in_sync() const { return false; }
    virtual void detach_from_device() {}
    virtual int add_sync_member(base_instance *) { return -1; }
    virtual int remove_sync_member(base_instance *) { return -1; }
    virtual int mark_stopped() { return -1; }
    // A synchronous playback that could not start hands the member back: an ordinary session of its caller again.
    virtual void leave_sync() {}
    virtual int request_record_data(int, int, int) { return -1; }
    virtual int send_talk_data(const void *, int, int) { return -1; }

    wrapper_device *device() const { return m_device.load(); }
    // The device let go of this session without deleting it (a member of a synchronous playback at logout).
    void forget_device() { m_device = nullptr; }
    void *play_handle() const { return m_playHandle.load(); }
    bool running() const { return m_running.load(); }
    int kind() const { return m_kindCode; }
    const std::string &class_name() const { return m_className; }
    const std::string &device_name() const { return m_deviceName; }

protected:
    // The first step of every start: whatever an earlier start acquired is released, and reports may pass again.
    void begin_start();
    // Stops reports: once it has returned none runs or starts (one made on this thread may finish).
    void quiesce_reports();
    // Runs the call as a report: while running and not quiesced, and never alongside another report of the session.
    void report_call(const std::function<void()> &call);
    // A report to the caller's status callback; an empty text is not reported.
    void report_text(sdkwrapper_status_callback callback, void *user, const char *text);
    void report_status(sdkwrapper_status_callback callback, void *user, const Json::Value &status);

    // The door of the reports held apart from the session, for a handler that reports several texts in a row: one
    // of them may stop and delete the session, and the door then lets nothing more through.
    class reporter
    {
    public:
        // Hands the text (null too) to the callback unless reports have been stopped; false once they have.
        bool report(sdkwrapper_status_callback callback, void *user, const char *text) const;

    private:
        friend class base_instance;
        struct report_door;
        std::shared_ptr<report_door> m_door;
    };
    reporter reports() const;

    // "[name] call <class op> result:success" and the like; with a channel "[name ch:n] ...".
    void log_result(const char *operation, bool success) const;
    void log_error(const char *operation, const char *word) const;
    void set_log_channel(int64_t channel) { m_logChannel = channel; }
    // The name the entries show in place of the class name ("search_record_day start").
    void set_log_name(const char *name) { m_logName = name; }
    // A session without a device whose entries name it "[address]" rather than "[:]".
    void set_log_address(const std::string &address);

    std::atomic<bool> m_running{false};
    std::atomic<void *> m_playHandle{nullptr};
    int m_port = 0;

private:
    void log_entry(const char *operation, const char *outcome) const;

    std::atomic<wrapper_device *> m_device;
    const bool m_hasDevice;
    const int m_kindCode;
    const std::string m_className;
    std::string m_deviceName;
    bool m_logByAddress = false;
    int64_t m_logChannel = -1;
    std::string m_logName;
    // The door of the reports and the turn that keeps them from interleaving; shared with a report under way, so
    // that a caller may even delete the session from inside its callback. A report waiting for its turn gives way
    // to a stop, which may come from inside the report that holds the turn.
    using report_door = reporter::report_door;
    std::shared_ptr<report_door> m_door;
};

// The end of every maker: a session whose start returned 0 is registered with its device and handed out; one
// whose start failed is deleted, and its destructor releases what the start acquired.
void *finish_make(base_instance *session, int startResult);
