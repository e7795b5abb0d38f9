#include "zqnetconnection.h"

#include "zqnetdevinfo.h"
#include "zqnethttp.h"
#include "zqnetutil.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 10000;
// A web port may say nothing to a greeting of the own protocol; then the HTTP form is tried soon.
constexpr int kAutoGreetingTimeoutMs = 3000;
constexpr int kKeepAliveMs = 5000;
constexpr int kSilenceLimitMs = 20000;
constexpr int kFirstRetryMs = 1000;
constexpr int kLongestRetryMs = 30000;

// Library status codes of the connection.
constexpr int kConnecting = 0;
constexpr int kLost = 2;
constexpr int kUnreachable = 3;
constexpr int kProtocolError = 4;
constexpr int kSuccess = 101;
constexpr int kHttpSuccess = 151;
constexpr int kHttpsSuccess = 152;
constexpr int kRelayMode = 122;
constexpr int kLanMode = 127;
constexpr int kHttpLogin404 = 161;
constexpr int kDeviceReboot = 163;
constexpr int kHttpsFallback = 165;  // text: why HTTPS failed

// Refusals after which trying again cannot help until the caller changes something.
constexpr size_t kMostDoubleCheckBytes = 4096;

bool finalRefusal(int code)
{
    return code != int(zqnp::LoginMaxUser) && code != int(zqnp::LoginDeviceReboot);
}

}  // namespace

zqnetconnection::zqnetconnection(const ZQNET_CONNECT_REQUEST &r)
{
    m_address = zqnetutil::copyText(r.address);
    m_port = r.port;
    m_user = zqnetutil::copyText(r.user);
    m_password = zqnetutil::copyText(r.password);
    m_ddnsServer = zqnetutil::copyText(r.ddnsServer);
    m_terminalInfo = zqnetutil::copyText(r.terminalInfo);
    m_registerUid = zqnetutil::copyText(r.registerUid);
    m_eventCheckExtData = zqnetutil::copyText(r.eventCheckExtData);
    m_loginJson = zqnetutil::copyText(r.loginJson);
    m_loginPostData = zqnetutil::copyText(r.loginPostData);
    m_certificatePin = zqnetutil::copyText(r.certificatePin);
    m_p2pType = r.p2pType;
    m_oemType = r.oemType;
    m_protocolFlags = r.protocolFlags ? int(r.protocolFlags) : int(ZQNET_PROTOCOL_MEDIA);
    m_autoReconnect = r.autoReconnect != 0;
    m_keepAlive = r.keepAlive != 0;
    m_httpApiVersionCheck = r.httpApiVersionCheck != 0;
    m_disableMediaInAutoMode = r.disableMediaInAutoMode != 0;
    m_userValue = r.userValue;
    m_messageCallback = r.messageCallback;
    m_loginInfoCallback = r.loginInfoCallback;
    m_statusCallback = r.statusCallback;

    // An address that is not a plain address or host name (a P2P identifier) goes through the forwarder.
    if (m_p2pType != ZQNET_P2P_IP && m_p2pType != ZQNET_P2P_DDNS)
        m_target.p2pId = m_address;
    else
        m_target.host = m_address;
    m_target.port = m_port;
    std::memset(&m_httpInfo, 0, sizeof m_httpInfo);
    m_deviceInfo.assign(zqnetdevinfo::kSize, 0);
}

zqnetconnection::~zqnetconnection()
{
    // stop() joined or detached both threads.
}

void zqnetconnection::begin()
{
    auto self = shared_from_this();
    m_dispatcher = std::thread([self] { self->dispatcherMain(); });
    m_worker = std::thread([self] { self->workerMain(); });
}

void zqnetconnection::open()
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_opened = true;
    }
    m_queueReady.notify_all();
}

void zqnetconnection::stop()
{
    m_gate.close();
    std::shared_ptr<zqnetsocket> socket;
    std::shared_ptr<zqnethttp> http;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        socket = m_socket;
        http = m_http;
    }
    m_stopWake->wake();
    m_wake.notify_all();
    m_onlineChanged.notify_all();
    if (socket)
        socket->shutdownBoth();
    if (http)
        http->abort();
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queueStopping = true;
        m_queue.clear();
    }
    m_queueReady.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto &entry : m_async)
            entry.second.gate->close();
        m_async.clear();
    }
    finishAllPending();
    for (std::thread *t : {&m_worker, &m_dispatcher}) {
        if (!t->joinable())
            continue;
        if (t->get_id() == std::this_thread::get_id())
            t->detach();
        else
            t->join();
    }
}

void zqnetconnection::reset()
{
    std::shared_ptr<zqnetsocket> socket;
    std::shared_ptr<zqnethttp> http;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_resetRequested = true;
        socket = m_socket;
        http = m_http;
    }
    m_wake.notify_all();
    if (socket)
        socket->shutdownBoth();
    if (http)
        http->abort();
}

bool zqnetconnection::deviceInfo(void *buffer, int size) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!buffer || size <= 0 || !m_hasDeviceInfo)
        return false;
    std::memset(buffer, 0, size_t(size));
    std::memcpy(buffer, m_deviceInfo.data(), std::min(size_t(size), m_deviceInfo.size()));
    return true;
}

bool zqnetconnection::httpDeviceInfo(void *buffer, int size) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!buffer || size <= 0 || !m_hasDeviceInfo)
        return false;
    std::memset(buffer, 0, size_t(size));
    std::memcpy(buffer, &m_httpInfo, std::min(size_t(size), sizeof m_httpInfo));
    return true;
}

zqnetconnection::attachment zqnetconnection::attachInfo() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_attach;
}

bool zqnetconnection::waitOnline(uint64_t afterGeneration, const std::atomic<bool> &cancelled, int timeoutMs,
                                 attachment &out)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const bool ok = m_onlineChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return cancelled || m_stopping || (m_attach.online && m_attach.generation > afterGeneration);
    });
    if (!ok || cancelled || m_stopping)
        return false;
    out = m_attach;
    return true;
}

void zqnetconnection::wakeWaiters()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
    }
    m_onlineChanged.notify_all();
}

// ---- Dispatcher ---------------------------------------------------------------------------------------------

void zqnetconnection::dispatcherMain()
{
    zqnetutil::nameThread("conn-cb");
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            m_queueReady.wait(lock, [&] { return m_queueStopping || (m_opened && !m_queue.empty()); });
            if (m_queueStopping)
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_gate.run(job);
    }
}

void zqnetconnection::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_queueStopping)
            return;
        m_queue.push_back(std::move(job));
    }
    m_queueReady.notify_one();
}

void zqnetconnection::postStatus(int code, const std::string &text)
{
    if (!m_statusCallback)
        return;
    auto callback = m_statusCallback;
    void *user = m_userValue;
    post([callback, user, code, text] {
        callback(code, text.empty() ? nullptr : const_cast<char *>(text.c_str()), user);
    });
}

void zqnetconnection::postConnectMode(int code)
{
    if (!m_statusCallback)
        return;
    auto callback = m_statusCallback;
    void *user = m_userValue;
    post([callback, user, code] {
        ZQNET_CONNECT_MODE mode{};
        callback(code, &mode, user);
    });
}

void zqnetconnection::postMessage(int message, const uint8_t *data, size_t length)
{
    if (!m_messageCallback)
        return;
    auto callback = m_messageCallback;
    void *user = m_userValue;
    // One byte more than the payload, so that a text payload can be read as a C text as well.
    auto copy = std::make_shared<std::vector<char>>(data, data + length);
    copy->push_back('\0');
    post([callback, user, message, copy, length] { callback(message, copy->data(), unsigned(length), user); });
}

void zqnetconnection::postLoginInfo(int code, const std::string &deviceInfo, const std::string &channelInfo)
{
    if (!m_loginInfoCallback)
        return;
    auto callback = m_loginInfoCallback;
    void *user = m_userValue;
    post([callback, user, code, deviceInfo, channelInfo] {
        callback(code, deviceInfo.c_str(), channelInfo.c_str(), user);
    });
}

// ---- Worker -------------------------------------------------------------------------------------------------

bool zqnetconnection::sleepUnlessWoken(int ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stopping || m_resetRequested; });
    m_resetRequested = false;
    return !m_stopping;
}

void zqnetconnection::workerMain()
{
    zqnetutil::nameThread("conn");
    int retryMs = kFirstRetryMs;
    bool waitForReset = false;
    bool firstAttempt = true;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            if (waitForReset)
                m_wake.wait(lock, [&] { return m_stopping || m_resetRequested; });
            m_resetRequested = false;
            if (m_stopping)
                break;
        }
        waitForReset = false;
        // The caller of the start knows that the first attempt is under way; telling it would race with
        // its storing of the handle.
        if (!firstAttempt)
            postStatus(kConnecting);
        firstAttempt = false;

        int code = kUnreachable;
        Outcome outcome = Outcome::Failed;
        bool http = false;
        const bool tryMedia = (m_protocolFlags & ZQNET_PROTOCOL_MEDIA) != 0 &&
                              !(m_disableMediaInAutoMode && m_protocolFlags == ZQNET_PROTOCOL_AUTO);
        if (tryMedia)
            outcome = connectMedia(code);
        if (outcome == Outcome::Failed && (m_protocolFlags & (ZQNET_PROTOCOL_HTTP | ZQNET_PROTOCOL_HTTPS)) &&
            (!tryMedia || code == zqnetdialer::ErrNotOwnProtocol || code == zqnetdialer::ErrTimeout ||
             code == kUnreachable)) {
            // A port that does not speak the own protocol may be the device's web port.
            if (m_protocolFlags & ZQNET_PROTOCOL_HTTPS)
                outcome = connectHttp(true, code);
            if (outcome == Outcome::Failed && (m_protocolFlags & ZQNET_PROTOCOL_HTTP)) {
                // Never quietly: the login's owner learns that HTTPS failed, and why, before plain HTTP.
                if (m_protocolFlags & ZQNET_PROTOCOL_HTTPS)
                    postStatus(kHttpsFallback, m_httpsFailure.empty() ? "https failed" : m_httpsFailure);
                outcome = connectHttp(false, code);
            }
            http = true;
        }
        if (code == zqnetdialer::ErrNotOwnProtocol || code == zqnetdialer::ErrProtocol ||
            code == zqnetdialer::ErrTimeout)
            code = kProtocolError;
        else if (code < 0)
            code = kUnreachable;

        if (outcome == Outcome::Online) {
            retryMs = kFirstRetryMs;
            if (http)
                runHttp();
            else
                runMedia();
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_attach.online = false;
                m_socket.reset();
                m_http.reset();
                if (m_stopping)
                    break;
            }
            m_onlineChanged.notify_all();
            finishAllPending();
            postStatus(kLost);
            if (!m_autoReconnect) {
                waitForReset = true;
                continue;
            }
            if (!sleepUnlessWoken(kFirstRetryMs))
                break;
            continue;
        }

        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping)
                break;
        }
        // A device HTTPS refused (its certificate, for one) is told with the reason.
        postStatus(code, http && code == kUnreachable                         ? m_httpsFailure
                         : http && code == int(zqnp::LoginNeedDoubleCheck) ? m_doubleCheckBody
                                                                            : std::string());
        if ((outcome == Outcome::Refused && finalRefusal(code)) || !m_autoReconnect) {
            waitForReset = true;
            continue;
        }
        if (!sleepUnlessWoken(retryMs))
            break;
        retryMs = std::min(retryMs * 2, kLongestRetryMs);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_attach.online = false;
    m_socket.reset();
    m_http.reset();
}

zqnetconnection::Outcome zqnetconnection::connectMedia(int &code)
{
    int devicePort = m_port;
    std::shared_ptr<zqnetsocket> socket(zqnetdialer::dial(m_target, kConnectTimeoutMs, &devicePort, m_stopWake));
    if (!socket) {
        code = kUnreachable;
        return Outcome::Failed;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping)
            return Outcome::Failed;
        m_socket = socket;
    }
    Json::Value hello;
    hello["terminal"] = m_terminalInfo.empty() ? "windows" : m_terminalInfo;
    if (!m_registerUid.empty())
        hello["register uid"] = m_registerUid;
    std::string session;
    std::vector<uint8_t> key;
    const bool httpToo = (m_protocolFlags & (ZQNET_PROTOCOL_HTTP | ZQNET_PROTOCOL_HTTPS)) != 0;
    const int r = zqnetdialer::login(*socket, m_user, m_password, hello, session, key,
                                     httpToo ? kAutoGreetingTimeoutMs : kAnswerTimeoutMs);
    if (r != 0) {
        code = r;
        std::lock_guard<std::mutex> lock(m_lock);
        m_socket.reset();
        return r > 0 ? Outcome::Refused : Outcome::Failed;
    }

    // The device describes itself once per login; the copy answers ZQNetGetDevInfo without a round trip.
    zqnp::FrameHeader h;
    std::vector<uint8_t> payload;
    Json::Value answer;
    if (!zqnetdialer::exchange(*socket, zqnp::CmdDeviceInfo, "{}", h, payload, kAnswerTimeoutMs) ||
        h.status != zqnp::StatusOk ||
        !zqnetutil::parseJson(reinterpret_cast<const char *>(payload.data()), payload.size(), answer) ||
        !answer.isObject()) {
        code = kProtocolError;
        std::lock_guard<std::mutex> lock(m_lock);
        m_socket.reset();
        return Outcome::Failed;
    }
    std::vector<uint8_t> info(zqnetdevinfo::kSize, 0);
    zqnetdevinfo::fill(zqnetutil::jsonMember(answer, "info"), info.data());
    ZQNET_HTTP_DEVICE_INFO httpInfo{};
    zqnetutil::setField(httpInfo.realAddress, sizeof httpInfo.realAddress, m_address);
    zqnetutil::setField(httpInfo.address, sizeof httpInfo.address,
                        m_target.viaForwarder() ? std::string("127.0.0.1") : m_address);
    httpInfo.port = m_port;
    httpInfo.realPort = devicePort;
    zqnetutil::setField(httpInfo.protocol, sizeof httpInfo.protocol, "media");
    zqnetutil::setField(httpInfo.userName, sizeof httpInfo.userName, m_user);

    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping)
            return Outcome::Failed;
        m_deviceInfo = info;
        m_httpInfo = httpInfo;
        m_hasDeviceInfo = true;
        m_attach.target = m_target;
        m_attach.session = session;
        m_attach.sessionKey = key;
        m_attach.media = true;
        m_attach.online = true;
        ++m_attach.generation;
    }
    m_onlineChanged.notify_all();
    if (m_target.viaForwarder())
        postConnectMode(kRelayMode);
    postStatus(kSuccess);
    return Outcome::Online;
}

void zqnetconnection::runMedia()
{
    std::shared_ptr<zqnetsocket> socket;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        socket = m_socket;
    }
    if (!socket)
        return;
    auto lastHeard = std::chrono::steady_clock::now();
    auto lastSent = lastHeard;
    for (;;) {
        zqnp::FrameHeader h;
        const uint8_t *payload = nullptr;
        const zqnetsocket::Read r = socket->readFrame(h, payload, m_keepAlive ? kKeepAliveMs / 2 : 1000);
        const auto now = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping || m_resetRequested) {
                m_resetRequested = false;
                return;
            }
        }
        if (r == zqnetsocket::Read::Closed || r == zqnetsocket::Read::Malformed)
            return;
        if (m_keepAlive && now - lastSent > std::chrono::milliseconds(kKeepAliveMs)) {
            if (!socket->sendJson(zqnp::CmdKeepAlive, 0, 0, 0, "{}"))
                return;
            lastSent = now;
        }
        if (r == zqnetsocket::Read::Timeout) {
            if (m_keepAlive && now - lastHeard > std::chrono::milliseconds(kSilenceLimitMs))
                return;
            continue;
        }
        lastHeard = now;

        if (h.flags & zqnp::FlagAnswer) {
            std::shared_ptr<pending> waiter;
            asyncQuery query;
            temporaryQuery temporary;
            bool isTemporary = false;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                auto p = m_pending.find(h.requestId);
                if (p != m_pending.end()) {
                    waiter = p->second;
                    m_pending.erase(p);
                }
                // An answered query stays listed until its callback has run, so that a stop made meanwhile
                // still waits for that callback.
                auto a = m_async.find(h.requestId);
                if (a != m_async.end())
                    query = a->second;
                auto t = m_temporary.find(h.requestId);
                if (t != m_temporary.end()) {
                    temporary = t->second;
                    isTemporary = true;
                    m_temporary.erase(t);
                }
            }
            if (waiter) {
                std::lock_guard<std::mutex> lock(waiter->lock);
                waiter->header = h;
                waiter->payload.assign(payload, payload + h.payloadLength);
                waiter->ok = true;
                waiter->finished = true;
                waiter->done.notify_all();
            } else if (query.gate) {
                auto copy = std::make_shared<std::vector<char>>(payload, payload + h.payloadLength);
                auto gate = query.gate;
                auto callback = query.callback;
                void *user = query.user;
                const uint32_t id = h.requestId;
                std::weak_ptr<zqnetconnection> owner = shared_from_this();
                post([gate, callback, user, copy, id, owner] {
                    if (callback)
                        gate->run([&] { callback(copy->data(), int(copy->size()), user); });
                    if (auto self = owner.lock()) {
                        std::lock_guard<std::mutex> lock(self->m_lock);
                        auto it = self->m_async.find(id);
                        if (it != self->m_async.end() && it->second.gate == gate)
                            self->m_async.erase(it);
                    }
                });
            } else if (isTemporary) {
                if (temporary.callback) {
                    auto copy = std::make_shared<std::vector<char>>(payload, payload + h.payloadLength);
                    auto callback = temporary.callback;
                    void *user = m_userValue;
                    post([callback, user, copy] { callback(copy->data(), int(copy->size()), user); });
                } else {
                    postMessage(temporary.message, payload, h.payloadLength);
                }
            }
            continue;
        }
        if (h.command == zqnp::CmdMessage) {
            if (h.status == zqnp::MsgDeviceReboot)
                postStatus(kDeviceReboot);
            postMessage(h.status, payload, h.payloadLength);
        }
    }
}

// ---- HTTP form ----------------------------------------------------------------------------------------------

zqnetconnection::Outcome zqnetconnection::connectHttp(bool https, int &code)
{
    auto http = std::make_shared<zqnethttp>();
    if (m_target.viaForwarder())
        http->setTarget(m_target);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping)
            return Outcome::Failed;
        m_http = http;
    }
    const std::string host = m_target.viaForwarder() ? std::string("127.0.0.1") : m_address;
    const std::string base = std::string(https ? "https://" : "http://") +
                             (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                             std::to_string(m_port);
    auto fail = [&](int c, Outcome o) {
        code = c;
        std::lock_guard<std::mutex> lock(m_lock);
        m_http.reset();
        return o;
    };

    zqnethttpanswer answer;
    const std::string loginBody = m_loginPostData.empty() ? "{\"version\":\"1.0\",\"data\":{}}" : m_loginPostData;
    if (https) {
        m_httpsFailure.clear();
        http->setCertificatePin(m_certificatePin);
    }
    if (!http->request("POST", base + zqnp::http::kPathLogin, {}, loginBody, kConnectTimeoutMs, answer)) {
        if (https)
            m_httpsFailure = http->error();
        // An untrusted certificate fails closed: no plain HTTP and no retry until the user decides.
        return fail(kUnreachable, https && !http->refusedPin().empty() ? Outcome::Refused : Outcome::Failed);
    }
    if (answer.status == 404)
        return fail(kHttpLogin404, Outcome::Refused);
    std::string token;
    std::string cookie;
    for (int round = 0; round < 2 && answer.status == 401; ++round) {
        const std::string authorization = zqnethttp::digestAuthorization(
            answer.headers["www-authenticate"], "POST", zqnp::http::kPathLogin, m_user, m_password);
        if (authorization.empty() || round == 1)
            break;
        if (!http->request("POST", base + zqnp::http::kPathLogin, {{"Authorization", authorization}}, loginBody,
                           kConnectTimeoutMs, answer))
            return fail(kUnreachable, Outcome::Failed);
    }
    Json::Value result;
    zqnetutil::parseJson(zqnethttp::utf8Body(answer), result);
    const std::string word = zqnetutil::jsonText(result, "result");
    if (answer.status != 200 || word != "success") {
        // The owner reads the users that may authorise from this refusal; bounded, it is device input.
        if (word == "need_double_check")
            m_doubleCheckBody = zqnethttp::utf8Body(answer).substr(0, kMostDoubleCheckBytes);
        for (const auto &refusal : zqnp::http::kLoginRefusals)
            if (word == refusal.word)
                return fail(refusal.code, Outcome::Refused);
        return fail(answer.status == 401 ? int(zqnp::LoginBadPassword) : kProtocolError,
                    answer.status == 401 ? Outcome::Refused : Outcome::Failed);
    }
    std::string tokenHeader = zqnp::http::kTokenHeader;
    std::transform(tokenHeader.begin(), tokenHeader.end(), tokenHeader.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    token = answer.headers[tokenHeader];
    for (const std::string &c : answer.cookies)
        cookie += (cookie.empty() ? "" : "; ") + c;
    const zqnethttp::headers session = {{zqnp::http::kTokenHeader, token}, {"Cookie", cookie}};
    const std::string emptyBody = "{\"version\":\"1.0\",\"data\":{}}";

    zqnethttpanswer deviceAnswer, channelAnswer, rangeAnswer;
    if (!http->request("POST", base + zqnp::http::kPathDeviceInfo, session, emptyBody, kAnswerTimeoutMs, deviceAnswer) ||
        deviceAnswer.status != 200)
        return fail(kProtocolError, Outcome::Failed);
    http->request("POST", base + zqnp::http::kPathChannelInfo, session, emptyBody, kAnswerTimeoutMs, channelAnswer);
    http->request("POST", base + zqnp::http::kPathLoginRange, session, emptyBody, kAnswerTimeoutMs, rangeAnswer);
    const std::string deviceText = zqnethttp::utf8Body(deviceAnswer);
    const std::string channelText = channelAnswer.status == 200 ? zqnethttp::utf8Body(channelAnswer) : std::string();
    const std::string rangeText = rangeAnswer.status == 200 ? zqnethttp::utf8Body(rangeAnswer) : std::string();

    Json::Value device, range;
    zqnetutil::parseJson(deviceText, device);
    zqnetutil::parseJson(rangeText, range);
    const Json::Value &data = zqnetutil::jsonMember(device, "data");
    const Json::Value &rangeData = zqnetutil::jsonMember(range, "data");
    if (m_httpApiVersionCheck && zqnetutil::jsonText(data, "http_api_version").empty())
        return fail(158, Outcome::Refused);

    // The block the own protocol would have given, as far as the device's own description tells it.
    Json::Value info;
    info["dev_type"] = Json::UInt64(zqnetutil::jsonUInt64(data, "dev_type"));
    info["ChannelNum"] = Json::Int(zqnetutil::jsonInt(data, "channel_num") & 0xFF);
    info["AnalogChNum"] = Json::Int(zqnetutil::jsonInt(data, "analog_channel_num"));
    info["PreviewNum"] = Json::Int(zqnetutil::jsonInt(data, "preview_num"));
    info["DeviceName"] = zqnetutil::jsonText(data, "device_name");
    info["MacAddr"] = zqnetutil::jsonText(data, "mac_addr");
    info["DevVer"] = zqnetutil::jsonText(data, "software_version");
    info["device_type"] = zqnetutil::jsonText(data, "device_type");
    info["http_api_version"] = zqnetutil::jsonText(data, "http_api_version");
    info["https_port"] = Json::Int(zqnetutil::jsonInt(data, "https_port"));
    info["p2pId"] = zqnetutil::jsonText(data, "p2p_id");
    std::vector<uint8_t> block(zqnetdevinfo::kSize, 0);
    zqnetdevinfo::fill(info, block.data());

    ZQNET_HTTP_DEVICE_INFO httpInfo{};
    zqnetutil::setField(httpInfo.realAddress, sizeof httpInfo.realAddress, m_address);
    zqnetutil::setField(httpInfo.address, sizeof httpInfo.address, host);
    httpInfo.port = m_port;
    httpInfo.isHttps = https ? 1 : 0;
    httpInfo.passwordEncrypted = zqnetutil::jsonBool(rangeData, "password_enc") ? 1 : 0;
    httpInfo.supportRecoverPassword = zqnetutil::jsonBool(rangeData, "support_recover_password") ? 1 : 0;
    httpInfo.useRecoverPassword = zqnetutil::jsonBool(rangeData, "use_recover_password") ? 1 : 0;
    zqnetutil::setField(httpInfo.token, sizeof httpInfo.token, token);
    zqnetutil::setField(httpInfo.cookie, sizeof httpInfo.cookie, cookie);
    zqnetutil::setField(httpInfo.userName, sizeof httpInfo.userName, m_user);
    httpInfo.realPort = m_port;
    zqnetutil::setField(httpInfo.protocol, sizeof httpInfo.protocol, https ? "https" : "http");
    httpInfo.recoverNeedsAuthentication = zqnetutil::jsonBool(rangeData, "recover_password_need_authentication");
    httpInfo.recoverPasswordEnabled = zqnetutil::jsonBool(rangeData, "set_recover_password_enable");

    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping)
            return Outcome::Failed;
        m_deviceInfo = block;
        m_httpInfo = httpInfo;
        m_hasDeviceInfo = true;
        m_httpToken = token;
        m_httpCookie = cookie;
        m_httpBase = base;
        m_attach.target = m_target;
        m_attach.session.clear();
        m_attach.sessionKey.clear();
        m_attach.media = false;
        m_attach.online = true;
        ++m_attach.generation;
    }
    m_onlineChanged.notify_all();
    if (m_target.viaForwarder())
        postConnectMode(kRelayMode);
    postLoginInfo(https ? kHttpsSuccess : kHttpSuccess, deviceText, channelText);
    if (!rangeText.empty())
        postMessage(65504, reinterpret_cast<const uint8_t *>(rangeText.data()), rangeText.size());
    return Outcome::Online;
}

void zqnetconnection::runHttp()
{
    std::shared_ptr<zqnethttp> http;
    std::string base, token, cookie;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        http = m_http;
        base = m_httpBase;
        token = m_httpToken;
        cookie = m_httpCookie;
    }
    if (!http)
        return;
    const zqnethttp::headers session = {{zqnp::http::kTokenHeader, token}, {"Cookie", cookie}};
    Json::Value body;
    body["version"] = "1.0";
    body["data"] = Json::objectValue;
    if (!m_eventCheckExtData.empty()) {
        Json::Value ext;
        if (zqnetutil::parseJson(m_eventCheckExtData, ext))
            body["data"]["ext_data"] = ext;
        else
            body["data"]["ext_data"] = m_eventCheckExtData;
    }
    const std::string request = zqnetutil::toJson(body);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping || m_resetRequested) {
                m_resetRequested = false;
                return;
            }
        }
        zqnethttpanswer answer;
        if (!http->request("POST", base + zqnp::http::kPathEventCheck, session, request,
                           (zqnp::http::kEventCheckSeconds + 10) * 1000, answer) ||
            answer.status != 200)
            return;
        const std::string text = zqnethttp::utf8Body(answer);
        Json::Value value;
        if (!zqnetutil::parseJson(text, value))
            continue;
        const Json::Value &data = zqnetutil::jsonMember(value, "data");
        const Json::Value &alarms = zqnetutil::jsonMember(data, "alarm_list");
        if (data.isObject() && !(alarms.isArray() && alarms.empty()) && !data.empty())
            postMessage(65502, reinterpret_cast<const uint8_t *>(text.data()), text.size());
    }
}

// ---- Requests -----------------------------------------------------------------------------------------------

bool zqnetconnection::sendOnControl(uint16_t command, uint32_t requestId, const void *payload, size_t length, bool json)
{
    std::shared_ptr<zqnetsocket> socket;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_attach.online || !m_attach.media)
            return false;
        socket = m_socket;
    }
    if (!socket)
        return false;
    zqnp::FrameHeader h;
    h.command = command;
    h.requestId = requestId;
    h.flags = json ? zqnp::FlagJson : 0;
    return socket->sendFrame(h, payload, length);
}

void zqnetconnection::finishAllPending()
{
    std::map<uint32_t, std::shared_ptr<pending>> waiters;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        waiters.swap(m_pending);
        m_temporary.clear();
    }
    for (auto &entry : waiters) {
        std::lock_guard<std::mutex> lock(entry.second->lock);
        entry.second->finished = true;
        entry.second->done.notify_all();
    }
}

bool zqnetconnection::request(uint16_t command, const void *payload, size_t length, bool json,
                              zqnp::FrameHeader &header, std::vector<uint8_t> &answer, int timeoutMs)
{
    auto waiter = std::make_shared<pending>();
    uint32_t id;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_attach.online || m_stopping)
            return false;
        id = m_nextRequest++;
        m_pending[id] = waiter;
    }
    if (!sendOnControl(command, id, payload, length, json)) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pending.erase(id);
        return false;
    }
    std::unique_lock<std::mutex> lock(waiter->lock);
    if (!waiter->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return waiter->finished; })) {
        lock.unlock();
        std::lock_guard<std::mutex> mapLock(m_lock);
        m_pending.erase(id);
        return false;
    }
    if (!waiter->ok)
        return false;
    header = waiter->header;
    answer = std::move(waiter->payload);
    return true;
}

bool zqnetconnection::sendSimpleCmd(const ZQNET_SIMPLE_CMD &command)
{
    Json::Value v;
    v["main"] = command.mainCommand;
    v["sub"] = command.subCommand;
    if (command.data && command.length > 0)
        v["data"] = zqnetutil::base64(command.data, size_t(command.length));
    const std::string json = zqnetutil::toJson(v);
    return sendOnControl(zqnp::CmdSimpleCmd, 0, json.data(), json.size(), true);
}

bool zqnetconnection::sendTemporaryParam(const ZQNET_TEMP_PARAM_REQUEST &request)
{
    Json::Value v;
    v["message"] = request.message;
    v["channel"] = request.channel;
    v["flags"] = request.flags;
    if (request.data && request.length > 0)
        v["data"] = zqnetutil::base64(request.data, size_t(request.length));
    const std::string json = zqnetutil::toJson(v);
    uint32_t id;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_attach.online)
            return false;
        id = m_nextRequest++;
        m_temporary[id] = temporaryQuery{request.message, request.answerCallback};
    }
    if (sendOnControl(zqnp::CmdTemporaryParam, id, json.data(), json.size(), true))
        return true;
    std::lock_guard<std::mutex> lock(m_lock);
    m_temporary.erase(id);
    return false;
}

bool zqnetconnection::startAsyncParam(bool set, int message, const std::string &data, int flag, const void *key,
                                      ZQNetParamAnswerCallback callback, void *user)
{
    Json::Value v;
    v["message"] = message;
    v["data"] = data;
    v["flag"] = flag;
    const std::string json = zqnetutil::toJson(v);
    uint32_t id;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_attach.online || m_stopping)
            return false;
        id = m_nextRequest++;
        m_async[id] = asyncQuery{key, callback, user, std::make_shared<zqnetgate>()};
    }
    if (sendOnControl(set ? zqnp::CmdSetParam : zqnp::CmdQueryParam, id, json.data(), json.size(), true))
        return true;
    std::lock_guard<std::mutex> lock(m_lock);
    m_async.erase(id);
    return false;
}

void zqnetconnection::stopAsyncParam(const void *key)
{
    std::vector<std::shared_ptr<zqnetgate>> gates;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_async.begin(); it != m_async.end();) {
            if (it->second.key == key) {
                gates.push_back(it->second.gate);
                it = m_async.erase(it);
            } else {
                ++it;
            }
        }
    }
    // An answer already on its way to the dispatcher finds its gate closed.
    for (auto &gate : gates)
        gate->close();
}
