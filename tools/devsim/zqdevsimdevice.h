#pragma once

#include "zqdevsimconfig.h"
#include "zqdevsimrecordings.h"
#include "zqdevsimserver.h"

#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class zqdevsimlink;
struct zqdevsimhttprequest;
struct zqmedialoop;
struct zqmediaspec;
typedef struct ssl_ctx_st SSL_CTX;

// A fault the JSON API answers one path with ("*" for every path).
struct zqdevsimhttpfault
{
    zqdevsimhttpfault(int delay = 0, int httpStatus = 0, std::string resultWord = std::string(), bool dropIt = false)
        : delayMs(delay), status(httpStatus), result(std::move(resultWord)), drop(dropIt)
    {
    }

    int delayMs = 0;
    int status = 0;      // HTTP status to answer with; 0 keeps the normal answer
    std::string result;  // "result" word to answer with; empty keeps the normal answer
    bool drop = false;   // close the connection without an answer
    // With a result other than "success" the request is refused: it changes nothing, and the answer carries
    // no "data" but these two as "reason" and "error_code" when they are not empty.
    std::string reason;
    std::string errorCode;
    bool silent = false; // never answer; the connection stays open until the client or the device ends it
    std::string body;    // answer with these bytes as they are (text that is not JSON, or JSON of the test's own)
    std::string contentType;  // of body; empty: "text/html;charset=UTF-8"
    int count = -1;      // requests it serves before the path answers normally again; -1 until cleared

    static zqdevsimhttpfault refusal(const std::string &result, const std::string &reason);
    static zqdevsimhttpfault notJson(const std::string &text = "<html>busy</html>");
    static zqdevsimhttpfault answerStatus(int status);
    static zqdevsimhttpfault silence();
};

// One request the JSON API received, in arrival order.
struct zqdevsimapirequest
{
    uint64_t sequence = 0;  // from 1, over all paths of the device
    std::string method;
    std::string path;
    std::string body;       // as received, after gzip
    int64_t arrivedMs = 0;  // since the device started
    int64_t answeredMs = -1;  // -1 while it has no answer (silent, dropped or still at work)

    // Whether each request arrived only after the one before it had its answer.
    static bool oneAtATime(const std::vector<zqdevsimapirequest> &requests);
};

// One virtual device: its own protocol on the media port, the JSON API on the HTTP and HTTPS ports, its
// recordings, its faults and what it has been asked to do. Everything public may be called from any thread.
class zqdevsimdevice
{
public:
    zqdevsimdevice(int index, const zqdevsimdeviceconfig &config, int64_t now);
    ~zqdevsimdevice();

    bool start(SSL_CTX *tls, std::string &error);
    // true: HTTPS shows a fresh self-signed certificate from now on (a new one at every call); false: the
    // certificate of the test authority again.
    bool useSelfSignedCertificate(bool on, std::string &error);
    void stop();

    int index() const { return m_index; }
    const zqdevsimdeviceconfig &config() const { return m_config; }
    int mediaPort() const { return m_media.port(); }
    int httpPort() const { return m_http.port(); }
    int httpsPort() const { return m_https.port(); }
    std::string p2pId() const { return m_p2pId; }
    std::string mac() const { return m_mac; }
    uint64_t deviceType() const;
    int deviceClass() const;
    const zqdevsimrecordings &recordings() const { return m_recordings; }

    Json::Value status() const;
    Json::Value deviceInfo() const;   // the own protocol's description
    Json::Value searchAnswer() const; // answer to a LAN search
    Json::Value apiDeviceInfo() const;
    Json::Value apiChannelInfo() const;
    std::vector<uint8_t> channelStatusRecords() const;

    // Faults.
    void refuseLogins(int code, int count);  // count -1: until cleared; code 0 clears
    void setSlowMs(int ms);
    void setMalformed(bool on);
    // Refuses the streams of one channel, or of every channel with -1 (the device-wide refusal goes first).
    void setStreamRefusal(int status, int channel = -1);
    // PTZ commands of this operation code are refused (2 from the library); 0 clears.
    void refusePtz(int operation);
    void setUpgradeResult(int code);
    // Talk sessions that open from now on send this status word (a talk status text such as "talk busy")
    // after their format; empty clears.
    void setTalkStatus(const std::string &status);
    void setHttpFault(const std::string &path, const zqdevsimhttpfault &fault);
    void clearHttpFaults();
    void clearHttpFault(const std::string &path);  // the path answers normally again
    void dropConnections();
    void reboot(int ms);
    void setUser(const zqdevsimuser &user);

    // Injections.
    void setParamAnswer(const std::string &match, const std::string &answer);
    void injectMessage(int message, const std::vector<uint8_t> &payload, bool json);
    void injectAlarm(int channel, const std::string &type);
    void setChannelOnline(int channel, bool online);
    // A face snapshot report of one item: a face (kind 0, with its attributes) or another object of that kind.
    void injectFaceReport(int channel, int kind = 0);
    void injectReport(int type, int version, const std::vector<uint8_t> &data);
    void injectHttpAlarm(const Json::Value &alarm);

    // What the device was asked to do (PTZ, snapshots, simple commands, parameter sets, network changes).
    std::vector<std::string> log() const;
    void addLog(const std::string &line);
    int loggedInSessions() const;

    // The JSON API's requests in arrival order (the newest kApiRequestLimit); path empty: every path.
    std::vector<zqdevsimapirequest> apiRequests(const std::string &path = std::string()) const;
    int apiRequestCount(const std::string &path) const;
    void clearApiRequests();
    static constexpr size_t kApiRequestLimit = 10000;

    // Settings the JSON API reads and writes.
    std::string name() const;
    void setName(const std::string &name);
    bool disarmed() const;
    void setDisarmed(bool on);
    bool autoOpenPreview() const;
    void setAutoOpenPreview(bool on);
    std::string model() const;
    // Key of a channel in the API's channel objects: "CH1" up, "IP_CH1" up for the IP channels of a hybrid.
    std::string channelKey(int channel) const;
    // Whether key is the channel key of one of the device's channels.
    bool hasChannelKey(const std::string &key) const;
    bool channelOnline(int channel) const;
    std::string osdName(int channel) const;  // the name the device draws on the channel's video
    void setOsdName(int channel, const std::string &name);
    std::vector<zqdevsimuser> users() const;

    // Used by the device's connections.
    struct loginCheck
    {
        int refusal = 0;  // login refusal code, 0 to go on
        std::string salt;
        int iterations = 0;
        std::vector<uint8_t> key;
    };
    loginCheck beginLogin(const std::string &user);
    int finishLogin(const std::string &user, bool proofOk);
    std::string openSession(const std::vector<uint8_t> &sessionKey, zqdevsimlink *control);
    void closeSession(const std::string &session);
    bool sessionKey(const std::string &session, std::vector<uint8_t> &key);
    void attach(const std::string &session, zqdevsimlink *link);
    void detach(const std::string &session, zqdevsimlink *link);
    // Answers the open and lists the link in one step, so that no report injected after the client has
    // its answer can miss the link; false (and not listed) when the answer could not be sent.
    bool addReportLink(zqdevsimlink *link, const std::function<bool()> &answer);
    void removeReportLink(zqdevsimlink *link);
    bool takeStreamSlot();
    void releaseStreamSlot();
    int streamRefusal(int channel = -1) const;
    bool ptzRefused(int operation) const;
    int slowMs() const;
    bool malformed() const;
    int upgradeResult() const;
    std::string talkStatus() const;
    std::string paramAnswer(const std::string &request) const;
    bool rebooting() const;
    std::shared_ptr<const zqmedialoop> loop(int channel, int stream, bool recording) const;
    // What a loop of a device so configured is made of, so that a client may encode the very same pictures.
    static zqmediaspec loopSpec(const zqdevsimdeviceconfig &config, int channel, int stream, bool recording);
    std::vector<uint8_t> snapshot(int channel) const;
    bool netConfig(const Json::Value &request, const std::string &nonceIssued, int &status);
    void setNetworkSetting(const std::string &name, const std::string &value);
    bool passwordOf(const std::string &user, std::string &password) const;
    // Salt of a user's password key (a made-up one for an unknown user).
    std::string saltOf(const std::string &user) const;
    // The fault of a request to the path (counted as served), and its record in the request log.
    zqdevsimhttpfault takeHttpFault(const std::string &path);
    uint64_t recordApiRequest(const zqdevsimhttprequest &request);
    void apiRequestAnswered(uint64_t sequence);

    // HTTP sessions of the JSON API.
    std::string httpLogin(const std::string &user, std::string &token);
    bool httpSessionValid(const std::string &cookie, const std::string &token, std::string *user = nullptr);
    void httpLogout(const std::string &cookie);
    bool issueNonce(std::string &nonce);
    bool nonceValid(const std::string &nonce);
    // Waits for alarms newer than the session's last; empty array at the time-out.
    Json::Value waitHttpAlarms(const std::string &cookie, int timeoutMs);
    std::string netCfgNonce();

private:
    int alarmInputs() const;

    struct session
    {
        std::vector<uint8_t> key;
        zqdevsimlink *control = nullptr;
        std::set<zqdevsimlink *> attached;
    };
    struct httpSession
    {
        std::string token;
        std::string user;
        uint64_t lastAlarm = 0;
    };
    struct userState
    {
        std::vector<uint8_t> salt;
        std::vector<uint8_t> key;
        int failures = 0;
        std::chrono::steady_clock::time_point lockedUntil;
    };

    void handleOwn(int fd);
    void handleHttp(int fd, bool tls);
    void sendToControls(uint16_t command, int32_t status, const std::vector<uint8_t> &payload, bool json);
    void prepareUser(const zqdevsimuser &user);
    void deriveKey(const std::string &user);
    const zqdevsimuser *findUser(const std::string &name) const;  // under m_lock

    const int m_index;
    zqdevsimdeviceconfig m_config;
    zqdevsimrecordings m_recordings;
    std::string m_p2pId;
    std::string m_mac;
    std::vector<uint8_t> m_secret;  // salts of unknown users are derived from it
    SSL_CTX *m_tls = nullptr;
    SSL_CTX *m_selfSigned = nullptr;  // under m_lock; replaces m_tls when set

    zqdevsimserver m_media;
    zqdevsimserver m_http;
    zqdevsimserver m_https;

    mutable std::mutex m_lock;
    std::condition_variable m_alarmArrived;
    std::map<std::string, userState> m_userStates;
    std::map<std::string, session> m_sessions;
    std::set<zqdevsimlink *> m_reportLinks;
    std::map<std::string, httpSession> m_httpSessions;
    std::map<std::string, std::chrono::steady_clock::time_point> m_nonces;
    std::deque<std::pair<uint64_t, Json::Value>> m_httpAlarms;
    uint64_t m_alarmSequence = 0;
    std::vector<std::string> m_log;
    std::vector<std::pair<std::string, std::string>> m_paramAnswers;
    std::map<std::string, zqdevsimhttpfault> m_httpFaults;
    std::vector<bool> m_channelOnline;
    std::vector<bool> m_videoLoss;
    int m_refusalCode = 0;
    int m_refusalCount = 0;
    int m_slowMs = 0;
    bool m_malformed = false;
    int m_streamRefusal = 0;
    std::map<int, int> m_channelRefusals;
    int m_ptzRefusal = 0;
    int m_upgradeResult = 0;
    std::string m_talkStatus;
    int m_streams = 0;
    bool m_stopping = false;
    std::chrono::steady_clock::time_point m_rebootUntil;
    std::map<std::string, std::string> m_networkSettings;
    std::deque<zqdevsimapirequest> m_apiRequests;
    uint64_t m_apiSequence = 0;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::string m_name;
    std::vector<std::string> m_osdNames;
    bool m_disarmed = false;
    bool m_autoOpenPreview = true;
};
