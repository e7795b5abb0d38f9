#pragma once

#include "sdkwrapper.h"
#include "zqnet.h"

#include <json/json.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class base_instance;
class CParamRemoteTest;
class wrapper_chstatus;
struct wrapper_chstatus_device;

// The own back end's object for one device of the maker's family: its connection through the network library,
// what the login reported, the callbacks of the device adapter and the map of the device's running sessions.
// Its operations come from the adapter's threads; the library's callbacks from the library's threads.
class wrapper_device
{
public:
    static constexpr int kMaxChannels = 256;

    wrapper_device();
    ~wrapper_device();
    wrapper_device(const wrapper_device &) = delete;
    wrapper_device &operator=(const wrapper_device &) = delete;

    // A device handle of the call surface, or null when it names no living device object.
    static wrapper_device *of(void *handle);

    int login(const char *json, sdkwrapper_status_callback statusCallback,
              sdkwrapper_json_message_callback jsonCallback, sdkwrapper_raw_message_callback rawCallback, void *user);
    int logout();
    int reset_connection();

    int query_temporary_param(const sdkwrapper_temp_param_request *request);
    int send_simple_cmd(const sdkwrapper_simple_cmd *command);
    int start_param_json(bool set, const sdkwrapper_async_param_request *request);
    int stop_query_param_json(const sdkwrapper_async_param_request *request);
    int remote_test(int testType, const char *json, sdkwrapper_remote_test_callback callback, void *user);
    // Reports a remote test's result through the callback the test was started with.
    void notify_remote_test(int message, const std::string &text);

    // Sessions: a maker registers what it started; stop through the owner removes, stops and deletes.
    void register_session(base_instance *session);
    // Registers the session unless one of its kind is there already; the look and the insertion are one step.
    bool register_unique_session(base_instance *session);
    bool has_session_of_kind(int kind) const;
    // Removes the session from the map without stopping it; false when it was not there.
    bool detach_session(base_instance *session);
    int stop_session(base_instance *session);
    size_t session_count() const;

    // What the login reported.
    ZQNET_HANDLE connection() const;
    const std::string &log_address() const { return m_logAddress; }
    int channel_count() const;
    int device_class() const;
    // "AnalogChNum" of the device information.
    int analog_channel_count() const;
    int login_mode() const;
    std::array<uint8_t, ZQNET_DEVICE_INFO_SIZE> device_info() const;
    ZQNET_HTTP_DEVICE_INFO http_device_info() const;
    // The device information record as JSON text, built from one consistent copy of what the login reported.
    std::string device_info_text() const;
    int get_device_info(char *buffer, int size) const;
    // Per-channel tables and HTTP device flags, as the device's messages left them.
    const wrapper_chstatus &channel_status() const { return *m_channels; }

    // A named JSON message to the adapter, while the connection's callbacks are active.
    void notify_json(const char *name, const std::string &text);

private:
    static int statusCallback(int code, void *payload, void *user);
    static int loginInfoCallback(int code, const char *deviceInfo, const char *channelInfo, void *user);
    static int messageCallback(int message, const char *data, unsigned int length, void *user);

    void on_login_status(int code, void *payload, const char *deviceInfo, const char *channelInfo);
    void fetch_device_info(bool automaticCommands);
    void on_device_message(int message, const char *data, unsigned int length);
    Json::Value info_object(int code, const char *deviceInfo, const char *channelInfo);
    void first_channel_report();
    // What the readers of channel messages use of this object on one call.
    wrapper_chstatus_device channel_view();
    void disconnect();
    void deliver_status(const std::string &text);

    std::string m_passwordCopy;

    // Connection state. The handle is the connection's; the callbacks-active flag lets callbacks through.
    // The start call and the storing of its handle are one step for the callbacks, which may come at once.
    mutable std::mutex m_connectionLock;
    ZQNET_HANDLE m_handle = 0;
    std::string m_logAddress;
    std::string m_address;
    int m_port = 0;
    bool m_noAutoMessages = false;
    std::atomic<bool> m_callbacksActive{false};
    sdkwrapper_status_callback m_statusCallback = nullptr;
    sdkwrapper_json_message_callback m_jsonCallback = nullptr;
    sdkwrapper_raw_message_callback m_rawCallback = nullptr;
    void *m_user = nullptr;
    const std::unique_ptr<wrapper_chstatus> m_channels;

    // Filled by the library's threads, read by the adapter's: under m_infoLock.
    mutable std::mutex m_infoLock;
    std::array<uint8_t, ZQNET_DEVICE_INFO_SIZE> m_deviceInfo{};
    ZQNET_HTTP_DEVICE_INFO m_httpInfo{};
    int m_loginMode = 0;
    Json::Value m_lastStatus;
    std::string m_connectionMode;
    uint16_t m_vid = 0, m_pid = 0, m_gid = 0;
    int m_channelCount = 0;

    mutable std::mutex m_sessionLock;
    std::map<base_instance *, base_instance *> m_sessions;

    // The library names a running asynchronous query by the address of the request it was given; these are
    // those requests, found again by the caller's record.
    std::mutex m_asyncLock;
    std::map<const void *, std::unique_ptr<ZQNET_PARAM_JSON_REQUEST>> m_asyncRequests;

    std::unique_ptr<CParamRemoteTest> m_remoteTest;
    std::mutex m_remoteTestLock;
    sdkwrapper_remote_test_callback m_remoteTestCallback = nullptr;
    void *m_remoteTestUser = nullptr;
};

// A parameter class's answer: remote test results (answer type 7) go to the device's remote test callback as JSON
// text; every other answer type is dropped.
void wrapper_device_notify_json(wrapper_device *device, int message, int answerType, const Json::Value &value);
