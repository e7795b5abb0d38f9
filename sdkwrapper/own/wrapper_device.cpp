#include "wrapper_device.h"

#include "base_instance.h"
#include "cparamremotetest.h"
#include "sync_playback.h"
#include "wrapper_chstatus.h"
#include "wrapper_devinfo.h"
#include "wrapper_handles.h"
#include "wrapper_identity.h"
#include "wrapper_json.h"
#include "wrapper_log.h"
#include "wrapper_record_copies.h"

#include <cstring>
#include <vector>

namespace {

// Payload of these codes is a connection mode record, of all others a text or null.
bool isConnectionModeCode(int code) { return code == 121 || code == 122 || code == 127 || code == 156 || code == 157; }

const char *statusText(int code)
{
    switch (code) {
    case 0: return "connecting";
    case 2:
    case 3:
    case 4: return "close";
    case 101:
    case 151:
    case 152: return "success";
    case 102: return "user logined";
    case 103:
    case 104: return "user or password error";
    case 106: return "user no right";
    case 107: return "ip filter";
    case 108: return "max user";
    case 110: return "user disabled";
    case 111: return "force change password";
    case 112: return "force close brower";
    case 113: return "forbidden ip";
    case 153: return "login_failed_or_block";
    case 154: return "first_login_flag";
    case 155: return "illegal_param";
    case 158: return "http api version error";
    case 159: return "http have login";
    case 160: return "disable media in auto mode";
    case 161: return "http login 404";
    case 162: return "black ip";
    case 163: return "device reboot";
    case 164: return "need_double_check";
    case 165: return "https failed, trying http";
    default: return "";
    }
}

constexpr int kAutoCommand = 890;

// The network library names the key of a refused HTTPS certificate in its reason; the page shows it to the
// user, who may accept it and log in again with it as "certificate_sha256".
void addRefusedCertificate(Json::Value &report, const std::string &reason)
{
    static const std::string kMarker = "key sha256 ";
    const size_t at = reason.find(kMarker);
    if (reason.compare(0, 5, "tls: ") != 0 || at == std::string::npos)
        return;
    const std::string pin = reason.substr(at + kMarker.size(), 64);
    if (pin.size() != 64 || pin.find_first_not_of("0123456789abcdef") != std::string::npos)
        return;
    report["certificate_sha256"] = pin;
    report["certificate_changed"] = reason.find(" has changed ") != std::string::npos;
}

}  // namespace

wrapper_device::wrapper_device()
    : m_channels(std::make_unique<wrapper_chstatus>()), m_remoteTest(std::make_unique<CParamRemoteTest>(this))
{
    wrapper_handles::add(this, SDK_KIND_OWN, wrapper_handles::device_handle);
}

wrapper_device::~wrapper_device()
{
    wrapper_handles::remove(this);
    logout();
    wrapper_record_copies::forget(this);
    m_remoteTest.reset();
}

wrapper_device *wrapper_device::of(void *handle)
{
    return wrapper_handles::resolve<wrapper_device>(handle, SDK_KIND_OWN, wrapper_handles::device_handle);
}

ZQNET_HANDLE wrapper_device::connection() const
{
    std::lock_guard<std::mutex> guard(m_connectionLock);
    return m_handle;
}

// ---- Login and logout -------------------------------------------------------------------------------------

int wrapper_device::login(const char *json, sdkwrapper_status_callback statusCallback,
                          sdkwrapper_json_message_callback jsonCallback, sdkwrapper_raw_message_callback rawCallback,
                          void *user)
{
    logout();
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        device_log("[%s] call <connection login> error:zq_parse_json_error\n", m_logAddress.c_str());
        return SDKWRAPPER_BAD_JSON;
    }
    wrapper_json::reader r(root);
    const std::string address = r.text("ip or id");
    const bool hasPort = r.has("port"), hasMediaPort = r.has("media port");
    const int64_t port = hasPort ? r.integer("port") : r.integer("media port");
    const std::string user_ = r.text("user");
    const std::string password = r.text("password");
    const bool noAuto = r.boolean("disable auto send msg");
    std::string terminal = r.text("remote_terminal_info");
    if (terminal.empty())
        terminal = "windows";
    const std::string registerUid = r.text("register_uid");
    const std::string eventCheck = r.text("event_check_ext_data");
    const bool versionCheck = r.boolean("enable_http_api_version_check");
    const bool newCgiCheck = r.boolean("enable_new_cgi_check");
    const bool noMediaInAuto = r.boolean("disable_media_in_auto_mode");
    const bool hasReal = r.has("real_protocol");
    const std::string protocolText = hasReal ? r.text("real_protocol") : r.text("protocol");
    const std::string certificatePin = r.text("certificate_sha256");
    const bool hasHttpCheck = r.has("enable_http_check");
    const bool httpCheck = r.boolean("enable_http_check");
    const int p2pType = wrapper_identity::p2p_platform(r.text("p2p type"));
    const std::string ddns = r.text("ddns id server addr");
    const int oem = wrapper_identity::oem_number(r.text("oem type"));
    std::string postData;
    bool hasPostData = false;
    const Json::Value &post = root["login_post_data_json"];
    if (post.isObject()) {
        postData = wrapper_json::compact(post);
        hasPostData = true;
    } else if (post.isString()) {
        postData = post.asString();
        hasPostData = true;
    }
    if (!r.ok() || port < 0 || port > 65535) {
        device_log("[%s] call <connection login> error:zq_parse_json_error\n", address.c_str());
        return SDKWRAPPER_BAD_JSON;
    }

    m_noAutoMessages = noAuto;
    m_statusCallback = statusCallback;
    m_jsonCallback = jsonCallback;
    m_rawCallback = rawCallback;
    m_user = user;
    m_address = address;
    m_logAddress = address;
    if (hasPort || hasMediaPort)
        m_port = int(port);
    {
        std::lock_guard<std::mutex> guard(m_infoLock);
        m_deviceInfo.fill(0);
        m_httpInfo = ZQNET_HTTP_DEVICE_INFO{};
    }
    m_channels->reset();

    ZQNET_CONNECT_REQUEST request;
    std::memset(&request, 0, sizeof request);
    request.address = m_address.c_str();
    request.port = m_port;
    request.user = user_.c_str();
    request.password = password.c_str();
    request.userValue = this;
    request.autoReconnect = 1;
    request.messageCallback = messageCallback;
    request.keepAlive = 1;
    request.p2pType = p2pType;
    request.ddnsServer = ddns.empty() ? nullptr : ddns.c_str();
    request.oemType = uint8_t(oem);
    bool real = false;
    request.protocolFlags =
        wrapper_identity::protocol_flags(protocolText, hasReal, hasReal || r.has("protocol"), hasHttpCheck, httpCheck,
                                         real);
    request.loginInfoCallback = loginInfoCallback;
    request.statusCallback = wrapper_device::statusCallback;
    request.terminalInfo = terminal.c_str();
    request.httpApiVersionCheck = versionCheck ? 1 : 0;
    request.realProtocol = real ? 1 : 0;
    request.disableMediaInAutoMode = noMediaInAuto ? 1 : 0;
    request.newCgiCheck = newCgiCheck ? 1 : 0;
    request.registerUid = registerUid.empty() ? nullptr : registerUid.c_str();
    request.eventCheckExtData = eventCheck.empty() ? nullptr : eventCheck.c_str();
    request.loginJson = json;
    request.loginPostData = hasPostData ? postData.c_str() : nullptr;
    request.certificatePin = certificatePin.empty() ? nullptr : certificatePin.c_str();

    ZQNET_HANDLE handle = 0;
    {
        std::lock_guard<std::mutex> guard(m_connectionLock);
        // Open before the start: its first report may come as soon as it returns.
        m_callbacksActive = true;
        handle = ZQNetConnectionStartV1(&request);
        m_handle = handle;
        if (!handle)
            m_callbacksActive = false;
    }
    device_log("[%s] call <connection login> result:%s\n", m_logAddress.c_str(), handle ? "success" : "fail");
    m_passwordCopy = password;
    return handle ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int wrapper_device::logout()
{
    {
        std::lock_guard<std::mutex> guard(m_sessionLock);
        for (const auto &entry : m_sessions) {
            base_instance *session = entry.second;
            device_log("[%s] call <logout_clear_instance> name:%s\n", m_logAddress.c_str(),
                       session->class_name().c_str());
            if (sync_playback::holds(session)) {
                // A synchronous playback still holds this member: it is stopped here and freed there.
                session->stop_record_stream();
                session->mark_stopped();
                session->forget_device();
                continue;
            }
            session->stop();
            delete session;
        }
        m_sessions.clear();
    }
    m_passwordCopy.clear();
    disconnect();
    return SDKWRAPPER_OK;
}

void wrapper_device::disconnect()
{
    ZQNET_HANDLE handle = 0;
    bool wasActive = false;
    {
        std::lock_guard<std::mutex> guard(m_connectionLock);
        wasActive = m_callbacksActive.exchange(false);
        handle = m_handle;
        m_handle = 0;
    }
    if (!wasActive && !handle)
        return;
    // Returns once no callback of the connection runs; the callback pointers may go after it.
    if (handle)
        ZQNetConnectionStop(&handle);
    m_channels->free_records();
    m_statusCallback = nullptr;
    m_jsonCallback = nullptr;
    m_rawCallback = nullptr;
    m_user = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_asyncLock);
        m_asyncRequests.clear();
    }
    device_log("[%s] call <connection logout> result:success\n", m_logAddress.c_str());
}

int wrapper_device::reset_connection()
{
    const ZQNET_HANDLE handle = connection();
    if (!handle)
        return SDKWRAPPER_OK;
    ZQNetResetConnection(handle);
    device_log("[%s] call <connection reset_connection> result:success\n", m_logAddress.c_str());
    return SDKWRAPPER_OK;
}

// ---- Simple library calls ---------------------------------------------------------------------------------

int wrapper_device::query_temporary_param(const sdkwrapper_temp_param_request *request)
{
    const ZQNET_HANDLE handle = connection();
    if (!handle || !request)
        return SDKWRAPPER_FAILED;
    ZQNET_TEMP_PARAM_REQUEST r;
    std::memset(&r, 0, sizeof r);
    r.message = request->message;
    r.channel = request->channel;
    r.answerCallback = reinterpret_cast<ZQNetParamAnswerCallback>(const_cast<void *>(request->answerCallback));
    r.flags = request->flags;
    if (request->length > 0 && request->data) {
        r.data = request->data;
        r.length = request->length;
    }
    return ZQNetQueryTemporaryParam(handle, &r) ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int wrapper_device::send_simple_cmd(const sdkwrapper_simple_cmd *command)
{
    const ZQNET_HANDLE handle = connection();
    if (!handle || !command)
        return SDKWRAPPER_FAILED;
    ZQNET_SIMPLE_CMD c;
    std::memset(&c, 0, sizeof c);
    c.mainCommand = command->mainCommand;
    c.subCommand = command->subCommand;
    c.data = command->data;
    c.length = command->length;
    return ZQNetSimpleCmd(handle, &c) ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int wrapper_device::start_param_json(bool set, const sdkwrapper_async_param_request *request)
{
    const ZQNET_HANDLE handle = connection();
    if (!handle || !request)
        return 0;
    auto r = std::make_unique<ZQNET_PARAM_JSON_REQUEST>();
    std::memset(r.get(), 0, sizeof *r);
    r->message = request->message;
    r->data = request->data;
    r->length = request->length;
    r->answerCallback = request->answerCallback;
    r->userValue = request->user;
    r->flag = request->flag;
    std::lock_guard<std::mutex> guard(m_asyncLock);
    // The set request is the query request's first 288 bytes.
    const int sent = set ? ZQNetAsyncStartSetParamJson(handle, reinterpret_cast<const ZQNET_SET_PARAM_JSON_REQUEST *>(r.get()))
                         : ZQNetAsyncStartQueryParamJson(handle, r.get());
    if (sent)
        m_asyncRequests[request] = std::move(r);
    return sent;
}

int wrapper_device::stop_query_param_json(const sdkwrapper_async_param_request *request)
{
    const ZQNET_HANDLE handle = connection();
    if (!handle)
        return SDKWRAPPER_FAILED;
    std::unique_ptr<ZQNET_PARAM_JSON_REQUEST> r;
    {
        std::lock_guard<std::mutex> guard(m_asyncLock);
        const auto it = m_asyncRequests.find(request);
        if (it != m_asyncRequests.end()) {
            r = std::move(it->second);
            m_asyncRequests.erase(it);
        }
    }
    if (r)
        ZQNetAsyncStopQueryParamJson(handle, r.get());
    return SDKWRAPPER_OK;
}

int wrapper_device::remote_test(int testType, const char *json, sdkwrapper_remote_test_callback callback, void *user)
{
    Json::Value request;
    if (!wrapper_json::parse(json, request))
        return SDKWRAPPER_BAD_JSON;
    {
        std::lock_guard<std::mutex> guard(m_remoteTestLock);
        m_remoteTestCallback = callback;
        m_remoteTestUser = user;
    }
    return m_remoteTest->startRemoteTest(testType, request) > 0 ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

void wrapper_device::notify_remote_test(int message, const std::string &text)
{
    std::lock_guard<std::mutex> guard(m_remoteTestLock);
    if (m_remoteTestCallback)
        m_remoteTestCallback(message, text.c_str(), m_remoteTestUser);
}

void wrapper_device_notify_json(wrapper_device *device, int message, int answerType, const Json::Value &value)
{
    constexpr int kRemoteTestAnswer = 7;
    if (device && answerType == kRemoteTestAnswer)
        device->notify_remote_test(message, wrapper_json::styled(value));
}

// ---- Sessions ---------------------------------------------------------------------------------------------

void wrapper_device::register_session(base_instance *session)
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    m_sessions[session] = session;
}

bool wrapper_device::register_unique_session(base_instance *session)
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    for (const auto &entry : m_sessions)
        if (entry.second->kind() == session->kind())
            return false;
    m_sessions[session] = session;
    return true;
}

bool wrapper_device::has_session_of_kind(int kind) const
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    for (const auto &entry : m_sessions)
        if (entry.second->kind() == kind)
            return true;
    return false;
}

bool wrapper_device::detach_session(base_instance *session)
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    return m_sessions.erase(session) > 0;
}

int wrapper_device::stop_session(base_instance *session)
{
    if (!detach_session(session))
        return SDKWRAPPER_OK;
    if (sync_playback::holds(session)) {
        session->mark_stopped();
        // Out of the map this device can no longer tell the member that it goes.
        session->forget_device();
        return SDKWRAPPER_OK;
    }
    session->stop();
    delete session;
    return SDKWRAPPER_OK;
}

size_t wrapper_device::session_count() const
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    return m_sessions.size();
}

// ---- What the login reported ------------------------------------------------------------------------------

int wrapper_device::channel_count() const
{
    std::lock_guard<std::mutex> guard(m_infoLock);
    return m_channelCount;
}

int wrapper_device::device_class() const
{
    std::lock_guard<std::mutex> guard(m_infoLock);
    return wrapper_devinfo(m_deviceInfo.data()).device_class();
}

int wrapper_device::analog_channel_count() const
{
    std::lock_guard<std::mutex> guard(m_infoLock);
    return wrapper_devinfo(m_deviceInfo.data()).analog_channels();
}

int wrapper_device::login_mode() const
{
    std::lock_guard<std::mutex> guard(m_infoLock);
    return m_loginMode;
}

std::array<uint8_t, ZQNET_DEVICE_INFO_SIZE> wrapper_device::device_info() const
{
    std::lock_guard<std::mutex> guard(m_infoLock);
    return m_deviceInfo;
}

ZQNET_HTTP_DEVICE_INFO wrapper_device::http_device_info() const
{
    std::lock_guard<std::mutex> guard(m_infoLock);
    return m_httpInfo;
}

std::string wrapper_device::device_info_text() const
{
    // The library's threads write the block while this runs on the caller's: the record reads a copy.
    std::array<uint8_t, ZQNET_DEVICE_INFO_SIZE> block;
    int channels = 0;
    Json::Value lastStatus;
    {
        std::lock_guard<std::mutex> guard(m_infoLock);
        block = m_deviceInfo;
        channels = m_channelCount;
        lastStatus = m_lastStatus;
    }
    return wrapper_devinfo(block.data(), block.size()).record_text(channels, lastStatus);
}

int wrapper_device::get_device_info(char *buffer, int size) const
{
    return wrapper_json::copy_answer(device_info_text(), buffer, size);
}

void wrapper_device::notify_json(const char *name, const std::string &text)
{
    if (m_callbacksActive.load() && m_jsonCallback)
        m_jsonCallback(name, text.c_str(), m_user);
}

// ---- Library callbacks ------------------------------------------------------------------------------------

int wrapper_device::statusCallback(int code, void *payload, void *user)
{
    static_cast<wrapper_device *>(user)->on_login_status(code, payload, nullptr, nullptr);
    return 0;
}

int wrapper_device::loginInfoCallback(int code, const char *deviceInfo, const char *channelInfo, void *user)
{
    static_cast<wrapper_device *>(user)->on_login_status(code, nullptr, deviceInfo, channelInfo);
    return 0;
}

int wrapper_device::messageCallback(int message, const char *data, unsigned int length, void *user)
{
    static_cast<wrapper_device *>(user)->on_device_message(message, data, length);
    return 0;
}

void wrapper_device::on_login_status(int code, void *payload, const char *deviceInfo, const char *channelInfo)
{
    if (!m_callbacksActive.load() || !m_statusCallback)
        return;
    const std::string status = statusText(code);
    if (code == 101 || code == 151 || code == 152) {
        {
            std::lock_guard<std::mutex> guard(m_infoLock);
            m_loginMode = code == 101 ? 3 : code == 151 ? 2 : 1;
        }
        fetch_device_info(code == 101);
    } else if (code == 154) {
        ZQNET_HTTP_DEVICE_INFO http{};
        ZQNetGetHttpDevInfo(connection(), &http, int(sizeof http));
        std::lock_guard<std::mutex> guard(m_infoLock);
        m_httpInfo = http;
    }
    if (isConnectionModeCode(code)) {
        std::lock_guard<std::mutex> guard(m_infoLock);
        const auto *mode = static_cast<const ZQNET_CONNECT_MODE *>(payload);
        if (code == 121)
            m_connectionMode = "p2p mode";
        else if (code == 122)
            m_connectionMode = "relay mode";
        else if (code == 127)
            m_connectionMode = "lan mode";
        else
            m_connectionMode.clear();
        const bool ids = mode && (mode->vid || mode->pid || mode->gid) && code != 156 && code != 157;
        m_vid = ids ? mode->vid : 0;
        m_pid = ids ? mode->pid : 0;
        m_gid = ids ? mode->gid : 0;
    }

    if (!status.empty()) {
        Json::Value report;
        report["status"] = status;
        if (payload && !isConnectionModeCode(code)) {
            report["http_body"] = static_cast<const char *>(payload);
            addRefusedCertificate(report, static_cast<const char *>(payload));
        }
        if (code == 101 || code == 151 || code == 152 || code == 154) {
            Json::Value info = info_object(code, deviceInfo, channelInfo);
            if (!info.isNull())
                report["info"] = info;
        }
        std::string modeText;
        Json::Value modeReport;
        {
            std::lock_guard<std::mutex> guard(m_infoLock);
            m_lastStatus = report;
            modeText = m_connectionMode;
            if (!modeText.empty()) {
                modeReport["status"] = modeText;
                if (m_vid || m_pid || m_gid) {
                    modeReport["vid"] = m_vid;
                    modeReport["pid"] = m_pid;
                    modeReport["gid"] = m_gid;
                }
            }
        }
        deliver_status(wrapper_json::styled(report));
        if (status == "success" && !modeText.empty())
            deliver_status(wrapper_json::styled(modeReport));
    }
    if (code == 101 && m_jsonCallback) {
        const int deviceClass = device_class();
        if (deviceClass != 3 && deviceClass != 6)
            first_channel_report();
    }
}

void wrapper_device::deliver_status(const std::string &text)
{
    if (m_callbacksActive.load() && m_statusCallback)
        m_statusCallback(text.c_str(), m_user);
}

Json::Value wrapper_device::info_object(int code, const char *deviceInfo, const char *channelInfo)
{
    ZQNET_HTTP_DEVICE_INFO h;
    {
        std::lock_guard<std::mutex> guard(m_infoLock);
        h = m_httpInfo;
    }
    if (wrapper_field_text(h.address).empty())
        return Json::Value();
    Json::Value info;
    info["real_ip_or_id"] = wrapper_field_text(h.realAddress);
    info["real_port"] = h.realPort;
    info["protocol"] = wrapper_field_text(h.protocol);
    info["ip"] = wrapper_field_text(h.address);
    info["port"] = h.port;
    if (code == 101) {
        info["isApiDev"] = false;
        return info;
    }
    info["isApiDev"] = true;
    // Token and cookie go to the adapter, which keeps them for the device's API; they are never logged.
    info["token"] = wrapper_field_text(h.token);
    info["cookie"] = wrapper_field_text(h.cookie);
    info["is_https"] = int(h.isHttps);
    info["password_enc"] = int(h.passwordEncrypted);
    const std::string userName = wrapper_field_text(h.userName);
    if (!userName.empty())
        info["username"] = userName;
    info["support_recover_password"] = int(h.supportRecoverPassword);
    info["use_recover_password"] = int(h.useRecoverPassword);
    info["activation_pwd"] = h.activationPassword != 0;
    info["syn_activation_pwd_enable"] = h.syncActivationPassword != 0;
    info["bHas_default_connect_pwd"] = h.hasDefaultConnectPassword != 0;
    info["recover_password_need_authentication"] = h.recoverNeedsAuthentication != 0;
    info["set_recover_password_flag"] = h.recoverPasswordSet != 0;
    info["set_recover_password_enable"] = h.recoverPasswordEnabled != 0;
    if (deviceInfo) {
        m_channels->on_http_device_message(channel_view(), wrapper_chstatus::MsgHttpDeviceInfo, deviceInfo,
                                           std::strlen(deviceInfo));
        info["device_info"] = deviceInfo;
    }
    if (channelInfo) {
        m_channels->on_http_device_message(channel_view(), wrapper_chstatus::MsgHttpChannelInfo, channelInfo,
                                           std::strlen(channelInfo));
        info["channel_info"] = channelInfo;
    }
    return info;
}

void wrapper_device::first_channel_report()
{
    const int count = channel_count();
    Json::Value online(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value entry;
        entry["online"] = true;
        online.append(entry);
        m_channels->set_online(i, 1);
    }
    if (count > 0)
        notify_json("TNSDKChannelStatus", wrapper_json::styled(online));
    m_channels->report_online(channel_view());
}

wrapper_chstatus_device wrapper_device::channel_view()
{
    wrapper_chstatus_device view;
    view.device_info = m_deviceInfo.data();
    view.channel_count = &m_channelCount;
    view.info_lock = &m_infoLock;
    view.callbacks_active = m_callbacksActive.load();
    view.json_callback = m_jsonCallback;
    view.user = m_user;
    view.log_address = m_logAddress;
    return view;
}

void wrapper_device::fetch_device_info(bool automaticCommands)
{
    const ZQNET_HANDLE handle = connection();
    std::array<uint8_t, ZQNET_DEVICE_INFO_SIZE> info{};
    m_channels->reset();
    {
        std::lock_guard<std::mutex> guard(m_infoLock);
        m_deviceInfo.fill(0);
        m_httpInfo = ZQNET_HTTP_DEVICE_INFO{};
    }
    if (!ZQNetGetDevInfo(handle, info.data(), int(info.size())))
        return;
    const wrapper_devinfo facts(info.data(), info.size());
    const int channels = facts.channel_count();
    {
        std::lock_guard<std::mutex> guard(m_infoLock);
        m_deviceInfo = info;
        m_channelCount = channels;
    }
    if (automaticCommands && !m_noAutoMessages) {
        std::vector<int> subs;
        const int deviceClass = facts.device_class();
        if (deviceClass == 3 || deviceClass == 6)
            subs = {611, 610};
        else if (deviceClass == 4)
            subs = {610};
        if (facts.intelligent_analysis()) {
            subs.push_back(612);
            subs.push_back(613);
        }
        for (int sub : subs) {
            ZQNET_SIMPLE_CMD c{};
            c.mainCommand = kAutoCommand;
            c.subCommand = sub;
            ZQNetSimpleCmd(handle, &c);
        }
    }
    ZQNET_HTTP_DEVICE_INFO http{};
    ZQNetGetHttpDevInfo(handle, &http, int(sizeof http));
    std::lock_guard<std::mutex> guard(m_infoLock);
    m_httpInfo = http;
}

void wrapper_device::on_device_message(int message, const char *data, unsigned int length)
{
    if (!m_callbacksActive.load())
        return;
    const unsigned number = unsigned(message) & 0xFFFF;
    if (m_jsonCallback) {
        const std::string text = data ? std::string(data, length) : std::string();
        switch (number) {
        case 287: notify_json("MsgAlarmJsonInfo", text); break;
        case wrapper_chstatus::MsgHttpDeviceInfo:
        case wrapper_chstatus::MsgHttpChannelInfo:
        case wrapper_chstatus::MsgHttpAlarmInfo:
            m_channels->on_http_device_message(channel_view(), uint16_t(number), data, length);
            break;
        case 65503: notify_json("TNSDKSwitchAlarmStatusEx", text); break;
        case 65504: notify_json("MsgHttpLoginRangeInfo", text); break;
        default: m_channels->on_channel_status_message(channel_view(), uint16_t(number), data, length); break;
        }
    }
    if (m_callbacksActive.load() && m_rawCallback)
        m_rawCallback(int(number), data, int(length), m_user);
}
