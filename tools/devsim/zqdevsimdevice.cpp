#include "zqdevsimdevice.h"

#include "zqdevsimapi.h"
#include "zqdevsimhttp.h"
#include "zqdevsimlink.h"
#include "zqdevsimsession.h"
#include "zqdevsimtls.h"
#include "zqmediagen.h"
#include "zqnetproto.h"

#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr uint64_t kMakerTag = 0x544E;
constexpr int kLockAfterFailures = 5;
constexpr int kLockSeconds = 60;
constexpr int kNonceSeconds = 300;
constexpr size_t kMaxLog = 10000;
constexpr size_t kMaxHttpAlarms = 256;

std::vector<uint8_t> randomBytes(size_t n)
{
    std::vector<uint8_t> out(n);
    RAND_bytes(out.data(), int(n));
    return out;
}

std::string randomHex(size_t n)
{
    const std::vector<uint8_t> bytes = randomBytes(n);
    return zqnp::toHex(bytes.data(), bytes.size());
}

}  // namespace

zqdevsimdevice::zqdevsimdevice(int index, const zqdevsimdeviceconfig &config, int64_t now)
    : m_index(index), m_config(config), m_recordings(config, now), m_secret(randomBytes(32))
{
    char text[64];
    if (m_config.p2pId.empty()) {
        std::snprintf(text, sizeof text, "ZQSIM%06d", index + 1);
        m_p2pId = text;
    } else {
        m_p2pId = m_config.p2pId;
    }
    if (m_config.mac.empty()) {
        std::snprintf(text, sizeof text, "02:5a:51:%02x:%02x:%02x", (index >> 16) & 0xFF, (index >> 8) & 0xFF,
                      index & 0xFF);
        m_mac = text;
    } else {
        m_mac = m_config.mac;
    }
    if (m_config.serial.empty()) {
        std::snprintf(text, sizeof text, "ZQSIM-%08d", index + 1);
        m_config.serial = text;
    }
    m_name = m_config.name;
    for (int i = 0; i < m_config.channels; ++i)
        m_osdNames.push_back(channelKey(i));
    m_channelOnline.assign(size_t(m_config.channels), true);
    m_videoLoss.assign(size_t(m_config.channels), false);
    for (const zqdevsimuser &u : m_config.users)
        prepareUser(u);
}

zqdevsimdevice::~zqdevsimdevice()
{
    stop();
    SSL_CTX_free(m_selfSigned);
}

void zqdevsimdevice::prepareUser(const zqdevsimuser &u)
{
    userState &s = m_userStates[u.name];
    s.salt = randomBytes(zqnp::kSaltBytes);
    s.key.clear();
    s.failures = 0;
}

void zqdevsimdevice::deriveKey(const std::string &name)
{
    // The key is derived at its first use, outside the lock: a fleet of devices starts without paying for
    // every account's key, and a login does not stall the device's other connections.
    std::vector<uint8_t> salt;
    std::string password;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_userStates.find(name);
        const zqdevsimuser *user = findUser(name);
        if (it == m_userStates.end() || !user || !it->second.key.empty())
            return;
        salt = it->second.salt;
        password = user->password;
    }
    std::vector<uint8_t> key = zqnp::passwordKey(password, salt, zqnp::kPbkdf2Iterations);
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_userStates.find(name);
    // A password changed meanwhile came with a new salt; its key is derived again.
    if (it != m_userStates.end() && it->second.salt == salt && it->second.key.empty())
        it->second.key = std::move(key);
}

bool zqdevsimdevice::start(SSL_CTX *tls, std::string &error)
{
    m_tls = tls;
    if (m_config.protocol == "own" &&
        !m_media.start(m_config.mediaPort, [this](int fd) { handleOwn(fd); }, "media")) {
        error = "media port " + std::to_string(m_config.mediaPort) + " is not free";
        return false;
    }
    if (!m_http.start(m_config.httpPort, [this](int fd) { handleHttp(fd, false); }, "http")) {
        error = "http port " + std::to_string(m_config.httpPort) + " is not free";
        return false;
    }
    if (m_config.https && tls &&
        !m_https.start(m_config.httpsPort, [this](int fd) { handleHttp(fd, true); }, "https")) {
        error = "https port " + std::to_string(m_config.httpsPort) + " is not free";
        return false;
    }
    return true;
}

void zqdevsimdevice::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_alarmArrived.notify_all();
    m_media.stop();
    m_http.stop();
    m_https.stop();
}

void zqdevsimdevice::handleOwn(int fd)
{
    zqdevsimsession(*this, fd).run();
}

void zqdevsimdevice::handleHttp(int fd, bool tls)
{
    SSL_CTX *context = nullptr;
    if (tls) {
        std::lock_guard<std::mutex> lock(m_lock);
        context = m_selfSigned ? m_selfSigned : m_tls;
        if (context)
            SSL_CTX_up_ref(context);  // the connection keeps the certificate it began with
    }
    zqdevsimhttp::serve(fd, context, [this](const zqdevsimhttprequest &request, zqdevsimhttpresponse &response) {
        zqdevsimapi::dispatch(*this, request, response);
    });
    SSL_CTX_free(context);
}

bool zqdevsimdevice::useSelfSignedCertificate(bool on, std::string &error)
{
    SSL_CTX *fresh = nullptr;
    if (on && !(fresh = zqdevsimtls::selfSigned(error)))
        return false;
    SSL_CTX *old;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        old = m_selfSigned;
        m_selfSigned = fresh;
    }
    SSL_CTX_free(old);
    return true;
}

int zqdevsimdevice::deviceClass() const
{
    if (m_config.deviceClass >= 0)
        return m_config.deviceClass & 0xF;
    return m_config.kind == "recorder" ? 3 : 4;
}

int zqdevsimdevice::alarmInputs() const
{
    return m_config.kind == "recorder" ? 4 : 1;
}

uint64_t zqdevsimdevice::deviceType() const
{
    return (kMakerTag << 48) | (uint64_t(deviceClass()) << 40) | (m_config.modelBits & 0xFFFFFFFFFFull);
}

Json::Value zqdevsimdevice::status() const
{
    Json::Value v;
    v["index"] = m_index;
    v["name"] = name();
    v["kind"] = m_config.kind;
    v["protocol"] = m_config.protocol;
    v["channels"] = m_config.channels;
    v["media port"] = mediaPort();
    v["http port"] = httpPort();
    v["https port"] = httpsPort();
    v["p2p id"] = m_p2pId;
    v["mac"] = m_mac;
    v["sessions"] = loggedInSessions();
    return v;
}

Json::Value zqdevsimdevice::deviceInfo() const
{
    const zqdevsimdeviceconfig &c = m_config;
    const bool ipc = c.kind != "recorder";
    Json::Value v;
    v["dev_type"] = Json::UInt64(deviceType());
    v["DevVer"] = c.version;
    v["DeviceName"] = name();
    v["MacAddr"] = m_mac;
    v["DeviceID"] = m_index + 1;
    v["UserSetRight"] = 0xFFFFFFFFu;
    for (const char *key : {"PreviewChannel", "PlayBackChannel", "BackupChannel", "PtzControlChannel"})
        v[key] = 0xFFFFFFFFu;
    for (const char *key : {"UserPreview", "UserPlayBack", "UserBackup", "UserPtzControl", "ISAdmin"})
        v[key] = 1;
    v["TotalFPS"] = c.fps * c.channels;
    v["ChannelNum"] = c.channels >= 256 ? 255 : c.channels;
    v["AlarmInNum"] = alarmInputs();
    v["AlarmOutNum"] = 1;
    v["AudioNum"] = 1;
    v["AIAnalyzeCap"] = c.kind == "aicamera" ? 1 : 0;
    v["AIAnalyzeChannels"] = c.kind == "aicamera" ? 1 : 0;
    v["ProductName"] = ipc ? "ZQ-IPC" : "ZQ-NVR";
    v["PtzSupported"] = c.ptzVersion > 0 || ipc ? 1 : 0;
    v["IntelligentAnalysis"] = c.kind == "aicamera" ? 1 : 0;
    v["RemoteUpgradeMode"] = 1;
    v["AnalogChNum"] = c.analogChannels;
    v["GetAlarmChns"] = c.getAlarmChns ? 1 : 0;
    v["p2pId"] = m_p2pId;
    v["PlaybackType"] = c.playbackType;
    Json::Value all(Json::arrayValue);
    for (int i = 0; i < 8; ++i)
        all.append(0xFFFFFFFFu);
    for (const char *key : {"PreviewChannel_EX", "PlayBackChannel_EX", "BackupChannel_EX", "PtzControlChannel_Ex"})
        v[key] = all;
    v["PreviewNum"] = std::min(c.channels, 255);
    v["DefualtStream"] = 1;
    v["autoFocus"]["PTZVersion"] = c.ptzVersion;
    v["TalkMode"] = 1;
    // Every virtual device also talks as a whole device.
    v["DualtalkShowTag"] = 1;
    v["ControlBit"] = c.controlBit;
    v["ControlBit2"] = c.controlBit2;
    v["device_type"] = ipc ? "IPC" : "NVR";
    v["SerialNumber"] = c.serial;
    v["sys_channel_num"] = c.channels;
    v["SupportRecordTypes"] = 7;
    v["https_port"] = httpsPort();
    v["http_api_version"] = "1.0";
    v["support_http_api_config_net"] = 1;
    return v;
}

Json::Value zqdevsimdevice::searchAnswer() const
{
    const zqdevsimdeviceconfig &c = m_config;
    Json::Value v;
    std::map<std::string, std::string> net = {{"ip", "127.0.0.1"}, {"netmask", "255.0.0.0"}, {"gateway", "127.0.0.1"}};
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto &n : net) {
            const auto it = m_networkSettings.find(n.first);
            if (it != m_networkSettings.end())
                n.second = it->second;
        }
    }
    v["ip"] = net["ip"];
    v["host name"] = name();
    v["netmask"] = net["netmask"];
    v["gateway"] = net["gateway"];
    v["dns1"] = "127.0.0.1";
    v["dns2"] = "";
    v["media port"] = mediaPort();
    v["web port"] = httpPort();
    v["network mode"] = 2;
    v["device type"] = c.kind == "recorder" ? "NVR" : "IPC";
    v["device type ull"] = Json::UInt64(deviceType());
    v["device version"] = c.version;
    v["device id"] = m_index + 1;
    v["device name"] = name();
    v["mac addr"] = m_mac;
    v["channel number"] = c.channels;
    v["version"] = 1;
    v["net interface"] = 0;
    v["p2p id"] = m_p2pId;
    v["manufacture"] = "ZQ";
    v["rtsp port"] = 554;
    v["analogy channel number"] = c.analogChannels;
    v["system time"] = zqdevsimrecordings::timeText(int64_t(time(nullptr)));
    v["is first login"] = 0;
    // The same alarm pins as the device information; every virtual device talks both ways.
    v["input pin count"] = alarmInputs();
    v["output pin count"] = 1;
    v["support two way talk"] = 1;
    v["http_api_version"] = "1.0";
    v["https_port"] = httpsPort();
    v["support_http_api_config_net"] = 1;
    v["sys_channel_num"] = c.channels;
    v["serialnum"] = c.serial;
    if (!c.ipv6.empty())
        v["ipv6"] = c.ipv6;
    return v;
}

Json::Value zqdevsimdevice::apiDeviceInfo() const
{
    const zqdevsimdeviceconfig &c = m_config;
    Json::Value d;
    d["channel_num"] = c.channels;
    d["analog_channel_num"] = c.analogChannels;
    d["preview_num"] = std::min(c.channels, 255);
    d["dev_type"] = Json::UInt64(deviceType());
    d["device_name"] = name();
    d["mac_addr"] = m_mac;
    d["software_version"] = c.version;
    d["device_type"] = c.kind == "recorder" ? "NVR" : "IPC";
    d["http_api_version"] = "1.0";
    d["https_port"] = httpsPort();
    d["p2p_id"] = m_p2pId;
    d["serial_number"] = c.serial;
    d["talkback"] = "TalkHalf";
    d["sound"] = true;
    d["support_playback_new_rec_detail"] = true;
    d["support_playback_new_rec_file_download"] = true;
    d["support_ai_pic_report"] = c.kind == "aicamera";
    d["support_face_config"] = c.kind == "aicamera";
    d["support_zero_chn"] = false;
    d["support_backward_play"] = (c.controlBit2 & 2) != 0;
    d["magic_channel"] = Json::arrayValue;
    d["autoOpenPreview"] = autoOpenPreview();
    d["cloud_id"] = c.cloudId;
    d["cloud_is_bound"] = false;
    Json::Value encodings(Json::arrayValue);
    encodings.append("gzip");
    d["accepted_compress_encoding"] = encodings;
    return d;
}

Json::Value zqdevsimdevice::apiChannelInfo() const
{
    Json::Value items(Json::arrayValue);
    std::lock_guard<std::mutex> lock(m_lock);
    for (int i = 0; i < m_config.channels; ++i) {
        Json::Value item;
        item["channel"] = "CH" + std::to_string(i + 1);
        item["connect_status"] = m_channelOnline[size_t(i)] ? "Online" : "Offline";
        Json::Value ability(Json::arrayValue);
        ability.append("Mainstream");
        ability.append("Substream");
        ability.append("Mobilestream");
        ability.append("TalkHalf");
        if (m_config.ptzVersion > 0 || m_config.kind != "recorder")
            ability.append("Ptz");
        if (i == m_config.stitchingChannel)
            ability.append("DsDistance");
        item["ability"] = ability;
        items.append(item);
    }
    Json::Value d;
    d["channel_param"]["items"] = items;
    return d;
}

std::vector<uint8_t> zqdevsimdevice::channelStatusRecords() const
{
    namespace cs = zqnp::chnstatus;
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<uint8_t> out(cs::kSize * size_t(m_config.channels), 0);
    for (int i = 0; i < m_config.channels; ++i) {
        uint8_t *r = out.data() + cs::kSize * size_t(i);
        zqnp::putU32(r + cs::kRecordSize, uint32_t(cs::kSize));
        zqnp::putU64(r + cs::kDevType, (kMakerTag << 48) | (4ull << 40));
        const std::string name = "CH" + std::to_string(i + 1);
        std::memcpy(r + cs::kName, name.data(), std::min<size_t>(name.size(), 19));
        r[cs::kState] = m_channelOnline[size_t(i)] ? 2 : 0;
        r[cs::kRecState] = 1;
        r[cs::kCurRecType] = 1;
        r[cs::kVLossState] = m_videoLoss[size_t(i)] ? 1 : 0;
        r[cs::kChannelNum] = uint8_t(i);
        // Bits 0 and 1: the channel offers a main and a sub stream.
        zqnp::putU32(r + cs::kAbilities, 0x3u);
        std::memcpy(r + cs::kNameEx, name.data(), name.size());
    }
    return out;
}

// ---- Faults -------------------------------------------------------------------------------------------------

void zqdevsimdevice::refuseLogins(int code, int count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_refusalCode = count == 0 ? 0 : code;
    m_refusalCount = count;
}

void zqdevsimdevice::setSlowMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_slowMs = std::max(0, ms);
}

void zqdevsimdevice::setMalformed(bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_malformed = on;
}

void zqdevsimdevice::setStreamRefusal(int status, int channel)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (channel < 0)
        m_streamRefusal = status;
    else if (status == 0)
        m_channelRefusals.erase(channel);
    else
        m_channelRefusals[channel] = status;
}

void zqdevsimdevice::refusePtz(int operation)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ptzRefusal = operation;
}

bool zqdevsimdevice::ptzRefused(int operation) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ptzRefusal != 0 && m_ptzRefusal == operation;
}

void zqdevsimdevice::setUpgradeResult(int code)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_upgradeResult = code;
}

zqdevsimhttpfault zqdevsimhttpfault::refusal(const std::string &result, const std::string &reason)
{
    zqdevsimhttpfault f;
    f.result = result;
    f.reason = reason;
    return f;
}

zqdevsimhttpfault zqdevsimhttpfault::notJson(const std::string &text)
{
    zqdevsimhttpfault f;
    f.body = text;
    return f;
}

zqdevsimhttpfault zqdevsimhttpfault::answerStatus(int status)
{
    zqdevsimhttpfault f;
    f.status = status;
    return f;
}

zqdevsimhttpfault zqdevsimhttpfault::silence()
{
    zqdevsimhttpfault f;
    f.silent = true;
    return f;
}

void zqdevsimdevice::setHttpFault(const std::string &path, const zqdevsimhttpfault &fault)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (fault.count == 0)
        m_httpFaults.erase(path);
    else
        m_httpFaults[path] = fault;
}

void zqdevsimdevice::clearHttpFaults()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_httpFaults.clear();
}

void zqdevsimdevice::clearHttpFault(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_httpFaults.erase(path);
}

zqdevsimhttpfault zqdevsimdevice::takeHttpFault(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_httpFaults.find(path);
    if (it == m_httpFaults.end())
        it = m_httpFaults.find("*");
    if (it == m_httpFaults.end())
        return zqdevsimhttpfault();
    const zqdevsimhttpfault fault = it->second;
    if (it->second.count > 0 && --it->second.count == 0)
        m_httpFaults.erase(it);
    return fault;
}

bool zqdevsimapirequest::oneAtATime(const std::vector<zqdevsimapirequest> &requests)
{
    for (size_t i = 1; i < requests.size(); ++i) {
        const zqdevsimapirequest &before = requests[i - 1];
        if (before.answeredMs < 0 || requests[i].arrivedMs < before.answeredMs)
            return false;
    }
    return true;
}

uint64_t zqdevsimdevice::recordApiRequest(const zqdevsimhttprequest &request)
{
    zqdevsimapirequest r;
    r.method = request.method;
    r.path = request.path;
    r.body = request.body.substr(0, 64 * 1024);
    r.arrivedMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started)
                      .count();
    std::lock_guard<std::mutex> lock(m_lock);
    r.sequence = ++m_apiSequence;
    m_apiRequests.push_back(std::move(r));
    if (m_apiRequests.size() > kApiRequestLimit)
        m_apiRequests.pop_front();
    return m_apiSequence;
}

void zqdevsimdevice::apiRequestAnswered(uint64_t sequence)
{
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started).count();
    std::lock_guard<std::mutex> lock(m_lock);
    // Sequences are consecutive, so the record's place follows from the first one kept.
    if (m_apiRequests.empty() || sequence < m_apiRequests.front().sequence)
        return;
    const size_t at = size_t(sequence - m_apiRequests.front().sequence);
    if (at < m_apiRequests.size())
        m_apiRequests[at].answeredMs = now;
}

std::vector<zqdevsimapirequest> zqdevsimdevice::apiRequests(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<zqdevsimapirequest> out;
    for (const zqdevsimapirequest &r : m_apiRequests)
        if (path.empty() || r.path == path)
            out.push_back(r);
    return out;
}

int zqdevsimdevice::apiRequestCount(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(std::count_if(m_apiRequests.begin(), m_apiRequests.end(),
                             [&](const zqdevsimapirequest &r) { return r.path == path; }));
}

void zqdevsimdevice::clearApiRequests()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_apiRequests.clear();
}

std::string zqdevsimdevice::name() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_name;
}

void zqdevsimdevice::setName(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_name = name;
}

bool zqdevsimdevice::disarmed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_disarmed;
}

void zqdevsimdevice::setDisarmed(bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_disarmed = on;
}

bool zqdevsimdevice::autoOpenPreview() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_autoOpenPreview;
}

void zqdevsimdevice::setAutoOpenPreview(bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_autoOpenPreview = on;
}

std::string zqdevsimdevice::osdName(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return channel >= 0 && channel < int(m_osdNames.size()) ? m_osdNames[size_t(channel)] : std::string();
}

void zqdevsimdevice::setOsdName(int channel, const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (channel >= 0 && channel < int(m_osdNames.size()))
        m_osdNames[size_t(channel)] = name;
}

std::vector<zqdevsimuser> zqdevsimdevice::users() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_config.users;
}

std::string zqdevsimdevice::model() const
{
    if (!m_config.model.empty())
        return m_config.model;
    if (m_config.kind == "recorder")
        return "ZQ-NVR" + std::to_string(m_config.channels);
    return m_config.kind == "aicamera" ? "ZQ-AIC" : "ZQ-IPC";
}

std::string zqdevsimdevice::channelKey(int channel) const
{
    const int analog = m_config.analogChannels;
    if (analog > 0 && channel >= analog)
        return "IP_CH" + std::to_string(channel - analog + 1);
    return "CH" + std::to_string(channel + 1);
}

bool zqdevsimdevice::hasChannelKey(const std::string &key) const
{
    for (int i = 0; i < m_config.channels; ++i)
        if (channelKey(i) == key)
            return true;
    return false;
}

bool zqdevsimdevice::channelOnline(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return channel >= 0 && channel < int(m_channelOnline.size()) && m_channelOnline[size_t(channel)];
}

void zqdevsimdevice::dropConnections()
{
    m_media.dropConnections();
    m_http.dropConnections();
    m_https.dropConnections();
}

void zqdevsimdevice::reboot(int ms)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rebootUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    sendToControls(zqnp::CmdMessage, zqnp::MsgDeviceReboot, {}, false);
    addLog("reboot");
    dropConnections();
}

bool zqdevsimdevice::rebooting() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return std::chrono::steady_clock::now() < m_rebootUntil;
}

void zqdevsimdevice::setUser(const zqdevsimuser &user)
{
    std::lock_guard<std::mutex> lock(m_lock);
    bool found = false;
    for (zqdevsimuser &u : m_config.users)
        if (u.name == user.name) {
            u = user;
            found = true;
        }
    if (!found)
        m_config.users.push_back(user);
    prepareUser(user);
}

void zqdevsimdevice::setTalkStatus(const std::string &status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_talkStatus = status;
}

std::string zqdevsimdevice::talkStatus() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_talkStatus;
}

int zqdevsimdevice::streamRefusal(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_streamRefusal != 0)
        return m_streamRefusal;
    const auto it = m_channelRefusals.find(channel);
    return it == m_channelRefusals.end() ? 0 : it->second;
}

int zqdevsimdevice::slowMs() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_slowMs;
}

bool zqdevsimdevice::malformed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_malformed;
}

int zqdevsimdevice::upgradeResult() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_upgradeResult;
}

// ---- Injections ---------------------------------------------------------------------------------------------

void zqdevsimdevice::setParamAnswer(const std::string &match, const std::string &answer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_paramAnswers.emplace_back(match, answer);
}

std::string zqdevsimdevice::paramAnswer(const std::string &request) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The newest matching answer wins.
    for (auto it = m_paramAnswers.rbegin(); it != m_paramAnswers.rend(); ++it)
        if (request.find(it->first) != std::string::npos)
            return it->second;
    return "{\"result\":\"success\",\"data\":{}}";
}

void zqdevsimdevice::sendToControls(uint16_t command, int32_t status, const std::vector<uint8_t> &payload, bool json)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto &entry : m_sessions)
        if (entry.second.control)
            entry.second.control->send(command, json ? zqnp::FlagJson : 0, 0, status, payload.data(), payload.size());
}

void zqdevsimdevice::injectMessage(int message, const std::vector<uint8_t> &payload, bool json)
{
    sendToControls(zqnp::CmdMessage, message, payload, json);
}

void zqdevsimdevice::injectAlarm(int channel, const std::string &type)
{
    if (type == "videoloss") {
        std::vector<uint8_t> payload(zqnp::vloss::kSize, 0);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (channel >= 0 && channel < m_config.channels)
                m_videoLoss[size_t(channel)] = true;
        }
        if (channel >= 0 && channel < 32) {
            zqnp::putU32(payload.data() + zqnp::vloss::kChangeMask0, 1u << channel);
            zqnp::putU32(payload.data() + zqnp::vloss::kState0, 1u << channel);
        } else if (channel >= 32 && channel < 288) {
            const size_t word = size_t(channel - 32) / 32;
            zqnp::putU32(payload.data() + zqnp::vloss::kChangeMasks + 4 * word, 1u << (channel % 32));
            zqnp::putU32(payload.data() + zqnp::vloss::kStates + 4 * word, 1u << (channel % 32));
        }
        injectMessage(zqnp::MsgVLossAlarm, payload, false);
    } else {
        Json::Value alarm;
        alarm["alarm type"] = type;
        alarm["channel"] = channel;
        alarm["status"] = 1;
        alarm["time"] = zqdevsimrecordings::timeText(int64_t(time(nullptr)));
        const std::string text = zqdevsimjson::write(alarm);
        injectMessage(zqnp::MsgAlarmJsonInfo, std::vector<uint8_t>(text.begin(), text.end()), true);
        Json::Value http;
        http["alarm_list"].append(alarm);
        injectHttpAlarm(http);
    }
    addLog("alarm ch=" + std::to_string(channel) + " type=" + type);
}

void zqdevsimdevice::setChannelOnline(int channel, bool online)
{
    bool longForm;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (channel < 0 || channel >= m_config.channels)
            return;
        m_channelOnline[size_t(channel)] = online;
        longForm = m_config.getAlarmChns;
    }
    std::vector<uint8_t> payload(longForm ? zqnp::devstat::kLongSize : zqnp::devstat::kShortSize, 0);
    zqnp::putU32(payload.data() + zqnp::devstat::kChannel, uint32_t(channel));
    zqnp::putU32(payload.data() + zqnp::devstat::kStatus, online ? 2u : 0u);
    injectMessage(zqnp::MsgDevStatReport, payload, false);
    injectMessage(zqnp::MsgRemoteCHStatusReq, channelStatusRecords(), false);
}

bool zqdevsimdevice::addReportLink(zqdevsimlink *link, const std::function<bool()> &answer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!answer())
        return false;
    m_reportLinks.insert(link);
    return true;
}

void zqdevsimdevice::removeReportLink(zqdevsimlink *link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_reportLinks.erase(link);
}

void zqdevsimdevice::injectReport(int type, int version, const std::vector<uint8_t> &data)
{
    std::vector<uint8_t> payload;
    payload.push_back(uint8_t(type));
    payload.push_back(uint8_t(version));
    payload.insert(payload.end(), data.begin(), data.end());
    std::lock_guard<std::mutex> lock(m_lock);
    for (zqdevsimlink *link : m_reportLinks)
        link->send(zqnp::CmdReport, 0, 0, 0, payload.data(), payload.size());
}

void zqdevsimdevice::injectFaceReport(int channel, int kind)
{
    namespace fr = zqnp::facereport;
    zqmediaspec spec;
    spec.width = 96;
    spec.height = 96;
    spec.channel = channel;
    const std::vector<uint8_t> face = zqmediagen::still(spec, 0);
    const time_t now = time(nullptr);
    tm parts{};
    gmtime_r(&now, &parts);

    std::vector<uint8_t> item(fr::kItemHeaderSize, 0);
    zqnp::putU32(item.data() + fr::kItemHeaderLength, uint32_t(fr::kItemHeaderSize));
    zqnp::putU32(item.data() + fr::kItemChannel, uint32_t(channel));
    zqnp::putU32(item.data() + fr::kItemPicture1, uint32_t(face.size()));
    zqnp::putU32(item.data() + fr::kItemSnapId, uint32_t(now & 0x7FFFFFFF));
    for (size_t at : {fr::kItemStart, fr::kItemEnd}) {
        zqnp::putU16(item.data() + at, uint16_t(parts.tm_year + 1900 - 2000));
        item[at + 2] = uint8_t(parts.tm_mon + 1);
        item[at + 3] = uint8_t(parts.tm_mday);
        item[at + 4] = uint8_t(parts.tm_hour);
        item[at + 5] = uint8_t(parts.tm_min);
        item[at + 6] = uint8_t(parts.tm_sec);
    }
    item[fr::kItemKind] = uint8_t(kind);
    item[fr::kItemScore] = 90;
    const float age = 30.0f;
    if (kind == 0)
        std::memcpy(item.data() + fr::kItemAge, &age, sizeof age);
    item.insert(item.end(), face.begin(), face.end());

    std::vector<uint8_t> report(fr::kReportHeaderSize, 0);
    zqnp::putU32(report.data() + fr::kHeaderLength, uint32_t(fr::kReportHeaderSize));
    zqnp::putU32(report.data() + fr::kRecordCount, 1);
    zqnp::putU16(report.data() + fr::kVersion, 5);
    report.insert(report.end(), item.begin(), item.end());
    injectReport(0, 5, report);
    addLog("face report ch=" + std::to_string(channel) + (kind ? " kind=" + std::to_string(kind) : std::string()));
}

void zqdevsimdevice::injectHttpAlarm(const Json::Value &alarm)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_httpAlarms.emplace_back(++m_alarmSequence, alarm);
        while (m_httpAlarms.size() > kMaxHttpAlarms)
            m_httpAlarms.pop_front();
    }
    m_alarmArrived.notify_all();
}

std::vector<std::string> zqdevsimdevice::log() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_log;
}

void zqdevsimdevice::addLog(const std::string &line)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_log.size() < kMaxLog)
        m_log.push_back(line);
}

int zqdevsimdevice::loggedInSessions() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_sessions.size());
}

// ---- Logins and sessions --------------------------------------------------------------------------------------

std::string zqdevsimdevice::saltOf(const std::string &user) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_userStates.find(user);
    if (it != m_userStates.end() && findUser(user))
        return zqnp::toHex(it->second.salt.data(), it->second.salt.size());
    return zqnp::hmacHex(m_secret, "salt", {user}).substr(0, zqnp::kSaltBytes * 2);
}

bool zqdevsimdevice::passwordOf(const std::string &user, std::string &password) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const zqdevsimuser *u = findUser(user);
    password = u ? u->password : std::string();
    return u != nullptr;
}

const zqdevsimuser *zqdevsimdevice::findUser(const std::string &name) const
{
    for (const zqdevsimuser &u : m_config.users)
        if (u.name == name)
            return &u;
    return nullptr;
}

zqdevsimdevice::loginCheck zqdevsimdevice::beginLogin(const std::string &user)
{
    loginCheck check;
    deriveKey(user);
    std::lock_guard<std::mutex> lock(m_lock);
    if (std::chrono::steady_clock::now() < m_rebootUntil) {
        check.refusal = zqnp::LoginDeviceReboot;
        return check;
    }
    if (m_refusalCode != 0) {
        check.refusal = m_refusalCode;
        if (m_refusalCount > 0 && --m_refusalCount == 0)
            m_refusalCode = 0;
        return check;
    }
    if (int(m_sessions.size()) >= m_config.maxUsers) {
        check.refusal = zqnp::LoginMaxUser;
        return check;
    }
    const auto it = m_userStates.find(user);
    if (it != m_userStates.end() && findUser(user)) {
        if (std::chrono::steady_clock::now() < it->second.lockedUntil) {
            check.refusal = zqnp::LoginBlocked;
            return check;
        }
        check.salt = zqnp::toHex(it->second.salt.data(), it->second.salt.size());
        check.key = it->second.key;
    } else {
        // An unknown user gets a salt that looks like any other, so that names cannot be probed.
        const std::string salt = zqnp::hmacHex(m_secret, "salt", {user}).substr(0, zqnp::kSaltBytes * 2);
        check.salt = salt;
    }
    check.iterations = zqnp::kPbkdf2Iterations;
    return check;
}

int zqdevsimdevice::finishLogin(const std::string &name, bool proofOk)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const zqdevsimuser *user = findUser(name);
    auto it = m_userStates.find(name);
    if (!user || it == m_userStates.end())
        return zqnp::LoginBadPassword;
    if (!proofOk) {
        if (++it->second.failures >= kLockAfterFailures) {
            it->second.failures = 0;
            it->second.lockedUntil = std::chrono::steady_clock::now() + std::chrono::seconds(kLockSeconds);
        }
        return zqnp::LoginBadPassword;
    }
    it->second.failures = 0;
    if (user->disabled)
        return zqnp::LoginUserDisabled;
    if (user->noRight)
        return zqnp::LoginNoRight;
    if (user->forceChange)
        return zqnp::LoginForceChangePassword;
    return 0;
}

std::string zqdevsimdevice::openSession(const std::vector<uint8_t> &key, zqdevsimlink *control)
{
    const std::string id = randomHex(16);
    std::lock_guard<std::mutex> lock(m_lock);
    session &s = m_sessions[id];
    s.key = key;
    s.control = control;
    return id;
}

void zqdevsimdevice::closeSession(const std::string &id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return;
    // The session's other connections end with it.
    for (zqdevsimlink *link : it->second.attached)
        link->shutdown();
    m_sessions.erase(it);
}

bool zqdevsimdevice::sessionKey(const std::string &id, std::vector<uint8_t> &key)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return false;
    key = it->second.key;
    return true;
}

void zqdevsimdevice::attach(const std::string &id, zqdevsimlink *link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_sessions.find(id);
    if (it != m_sessions.end())
        it->second.attached.insert(link);
    else
        link->shutdown();
}

void zqdevsimdevice::detach(const std::string &id, zqdevsimlink *link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_sessions.find(id);
    if (it != m_sessions.end())
        it->second.attached.erase(link);
}

bool zqdevsimdevice::takeStreamSlot()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_config.maxStreams > 0 && m_streams >= m_config.maxStreams)
        return false;
    ++m_streams;
    return true;
}

void zqdevsimdevice::releaseStreamSlot()
{
    std::lock_guard<std::mutex> lock(m_lock);
    --m_streams;
}

std::shared_ptr<const zqmedialoop> zqdevsimdevice::loop(int channel, int stream, bool recording) const
{
    return zqmediagen::loop(loopSpec(m_config, channel, stream, recording));
}

zqmediaspec zqdevsimdevice::loopSpec(const zqdevsimdeviceconfig &config, int channel, int stream, bool recording)
{
    zqmediaspec spec;
    const bool main = stream == 0;
    const bool live = main && !recording;
    spec.codec = main && config.mainCodec == "h265" ? zqmediaspec::H265 : zqmediaspec::H264;
    spec.width = main ? config.mainWidth : config.subWidth;
    spec.height = main ? config.mainHeight : config.subHeight;
    spec.fps = recording ? config.recordFps : config.fps;
    spec.seconds = config.loopSeconds;
    spec.channel = stream == 4 ? 0 : channel;
    spec.label = recording ? "REC" : stream == 0 ? "MAIN" : stream == 4 ? "ZERO" : "SUB";
    spec.grain = live ? config.grain : 0;
    spec.gop = live ? config.mainGop : 0;
    spec.bitrateKbps = live ? config.mainBitrateKbps : 0;
    return spec;
}

std::vector<uint8_t> zqdevsimdevice::snapshot(int channel) const
{
    zqmediaspec spec;
    spec.width = m_config.mainWidth;
    spec.height = m_config.mainHeight;
    spec.channel = channel;
    spec.label = "SNAP";
    return zqmediagen::still(spec, 0);
}

std::string zqdevsimdevice::netCfgNonce()
{
    std::string nonce;
    issueNonce(nonce);
    return nonce;
}

bool zqdevsimdevice::netConfig(const Json::Value &request, const std::string &nonce, int &status)
{
    const std::string user = request["user"].isString() ? request["user"].asString() : std::string();
    const std::string settings = request["settings"].isString() ? request["settings"].asString() : std::string();
    const std::string proof = request["proof"].isString() ? request["proof"].asString() : std::string();
    std::vector<uint8_t> key;
    deriveKey(user);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_userStates.find(user);
        if (it != m_userStates.end() && findUser(user))
            key = it->second.key;
    }
    if (key.empty() || !nonceValid(nonce) || !zqnp::sameProof(proof, zqnp::netCfgProof(key, nonce, m_mac, settings))) {
        status = zqnp::StatusUnauthenticated;
        addLog("network change refused user=" + user);
        return false;
    }
    Json::Value parsed;
    if (!zqdevsimjson::parse(settings, parsed) || !parsed.isObject()) {
        status = zqnp::StatusBadRequest;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const std::string &name : parsed.getMemberNames())
            m_networkSettings[name] = parsed[name].asString();
    }
    addLog("network change " + settings);
    status = zqnp::StatusOk;
    return true;
}

void zqdevsimdevice::setNetworkSetting(const std::string &name, const std::string &value)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_networkSettings[name] = value;
}

// ---- HTTP sessions ------------------------------------------------------------------------------------------

bool zqdevsimdevice::issueNonce(std::string &nonce)
{
    nonce = randomHex(16);
    std::lock_guard<std::mutex> lock(m_lock);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_nonces.begin(); it != m_nonces.end();)
        it = it->second < now ? m_nonces.erase(it) : std::next(it);
    m_nonces[nonce] = now + std::chrono::seconds(kNonceSeconds);
    return true;
}

bool zqdevsimdevice::nonceValid(const std::string &nonce)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_nonces.find(nonce);
    if (it == m_nonces.end() || it->second < std::chrono::steady_clock::now())
        return false;
    // A nonce serves once.
    m_nonces.erase(it);
    return true;
}

std::string zqdevsimdevice::httpLogin(const std::string &user, std::string &token)
{
    const std::string cookie = randomHex(16);
    token = randomHex(16);
    std::lock_guard<std::mutex> lock(m_lock);
    httpSession &s = m_httpSessions[cookie];
    s.token = token;
    s.user = user;
    s.lastAlarm = m_alarmSequence;
    return cookie;
}

bool zqdevsimdevice::httpSessionValid(const std::string &cookie, const std::string &token, std::string *user)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_httpSessions.find(cookie);
    if (it == m_httpSessions.end() || !zqnp::sameProof(it->second.token, token))
        return false;
    if (user)
        *user = it->second.user;
    return true;
}

void zqdevsimdevice::httpLogout(const std::string &cookie)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_httpSessions.erase(cookie);
}

Json::Value zqdevsimdevice::waitHttpAlarms(const std::string &cookie, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    auto it = m_httpSessions.find(cookie);
    if (it == m_httpSessions.end())
        return Json::Value();
    const uint64_t seen = it->second.lastAlarm;
    m_alarmArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return m_stopping || m_alarmSequence > seen; });
    it = m_httpSessions.find(cookie);
    if (it == m_httpSessions.end())
        return Json::Value();
    Json::Value alarms(Json::arrayValue);
    for (const auto &entry : m_httpAlarms)
        if (entry.first > seen) {
            const Json::Value &list = entry.second["alarm_list"];
            if (list.isArray())
                for (const Json::Value &a : list)
                    alarms.append(a);
        }
    it->second.lastAlarm = m_alarmSequence;
    return alarms;
}
