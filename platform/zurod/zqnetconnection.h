#pragma once

#include "zqnet.h"
#include "zqnetdialer.h"
#include "zqnetgate.h"
#include "zqnetregistry.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class zqnethttp;

// One device connection: logs in (own protocol, or the HTTP form), keeps the device information, carries
// requests and device messages, and connects again after a loss.
// Threads: a worker runs the connection and reads it; a dispatcher calls the owner's callbacks in order.
class zqnetconnection : public zqnetobject, public std::enable_shared_from_this<zqnetconnection>
{
public:
    // What a further connection of this session needs to attach.
    struct attachment
    {
        zqnettarget target;
        std::string session;
        std::vector<uint8_t> sessionKey;
        uint64_t generation = 0;  // counts the logins
        bool online = false;
        bool media = false;  // logged in by the own protocol (attached connections need it)
    };

    explicit zqnetconnection(const ZQNET_CONNECT_REQUEST &request);
    ~zqnetconnection() override;

    void begin();
    // Lets the callbacks through; called as the start call returns its handle.
    void open();
    void stop() override;
    void reset();

    bool deviceInfo(void *buffer, int size) const;
    bool httpDeviceInfo(void *buffer, int size) const;

    bool sendSimpleCmd(const ZQNET_SIMPLE_CMD &command);
    bool sendTemporaryParam(const ZQNET_TEMP_PARAM_REQUEST &request);
    bool startAsyncParam(bool set, int message, const std::string &data, int flag, const void *key,
                         ZQNetParamAnswerCallback callback, void *user);
    void stopAsyncParam(const void *key);
    // Waits for the device's answer; the payload is copied into answer.
    bool request(uint16_t command, const void *payload, size_t length, bool json, zqnp::FrameHeader &header,
                 std::vector<uint8_t> &answer, int timeoutMs);

    attachment attachInfo() const;
    // Waits until a login newer than the given generation is online, or until cancelled or the time-out.
    bool waitOnline(uint64_t afterGeneration, const std::atomic<bool> &cancelled, int timeoutMs, attachment &out);
    void wakeWaiters();

private:
    struct pending
    {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool ok = false;
        zqnp::FrameHeader header;
        std::vector<uint8_t> payload;
    };
    struct asyncQuery
    {
        const void *key = nullptr;
        ZQNetParamAnswerCallback callback = nullptr;
        void *user = nullptr;
        std::shared_ptr<zqnetgate> gate;
    };
    struct temporaryQuery
    {
        int message = 0;
        ZQNetParamAnswerCallback callback = nullptr;
    };
    enum class Outcome { Online, Refused, Failed };

    void workerMain();
    void dispatcherMain();
    Outcome connectMedia(int &code);
    Outcome connectHttp(bool https, int &code);
    void runMedia();
    void runHttp();
    bool sleepUnlessWoken(int ms);
    void finishAllPending();
    bool sendOnControl(uint16_t command, uint32_t requestId, const void *payload, size_t length, bool json);

    void post(std::function<void()> job);
    void postStatus(int code, const std::string &text = std::string());
    void postConnectMode(int code);
    void postMessage(int message, const uint8_t *data, size_t length);
    void postLoginInfo(int code, const std::string &deviceInfo, const std::string &channelInfo);

    // Request copy.
    std::string m_address;
    int m_port = 0;
    std::string m_user;
    std::string m_password;
    std::string m_ddnsServer;
    std::string m_terminalInfo;
    std::string m_registerUid;
    std::string m_eventCheckExtData;
    std::string m_loginJson;
    std::string m_loginPostData;
    std::string m_certificatePin;
    std::string m_httpsFailure;  // connection thread only
    std::string m_doubleCheckBody;  // connection thread only: the refusal that names the second users
    int m_p2pType = 0;
    int m_oemType = 0;
    int m_protocolFlags = 0;
    bool m_autoReconnect = true;
    bool m_keepAlive = true;
    bool m_httpApiVersionCheck = false;
    bool m_disableMediaInAutoMode = false;
    void *m_userValue = nullptr;
    ZQNetMessageCallback m_messageCallback = nullptr;
    ZQNetLoginInfoCallback m_loginInfoCallback = nullptr;
    ZQNetStatusCallback m_statusCallback = nullptr;

    zqnettarget m_target;

    mutable std::mutex m_lock;  // guards everything below
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_resetRequested = false;
    // Ends a dial under way at once: a device that does not answer must not hold up a stop.
    const std::shared_ptr<zqnetwake> m_stopWake = std::make_shared<zqnetwake>();
    std::shared_ptr<zqnetsocket> m_socket;
    std::shared_ptr<zqnethttp> m_http;
    attachment m_attach;
    std::vector<uint8_t> m_deviceInfo;
    ZQNET_HTTP_DEVICE_INFO m_httpInfo;
    bool m_hasDeviceInfo = false;
    std::string m_httpToken;
    std::string m_httpCookie;
    std::string m_httpBase;
    uint32_t m_nextRequest = 100;
    std::map<uint32_t, std::shared_ptr<pending>> m_pending;
    std::map<uint32_t, asyncQuery> m_async;
    std::map<uint32_t, temporaryQuery> m_temporary;
    std::condition_variable m_onlineChanged;

    // Dispatcher.
    std::mutex m_queueLock;
    std::condition_variable m_queueReady;
    std::deque<std::function<void()>> m_queue;
    bool m_opened = false;
    bool m_queueStopping = false;
    zqnetgate m_gate;

    std::thread m_worker;
    std::thread m_dispatcher;
};
