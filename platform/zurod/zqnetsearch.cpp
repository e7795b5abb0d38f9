#include "zqnetsearch.h"

#include "zqnetproto.h"
#include "zqnetutil.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

namespace {

constexpr int kDefaultTimeoutMs = 2000;
constexpr size_t kMaxRange = 4096;
constexpr int kNetCfgTimeoutMs = 1000;
constexpr int kNetCfgTries = 3;

int udpSocket()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    }
    return fd;
}

bool sendDatagram(int fd, uint32_t address, int port, uint16_t command, const std::string &json)
{
    zqnp::FrameHeader h;
    h.command = command;
    h.flags = zqnp::FlagJson;
    const std::vector<uint8_t> frame = zqnp::encodeFrame(h, json.data(), json.size());
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = address;
    return ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) ==
           ssize_t(frame.size());
}

// One datagram whose frame decodes; false at the time-out.
bool receiveFrame(int fd, int timeoutMs, zqnp::FrameHeader &h, std::string &payload)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    uint8_t buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0 || zqnp::decodeHeader(buffer, size_t(n), h) != zqnp::DecodeResult::Ok ||
        zqnp::kHeaderSize + h.payloadLength > size_t(n)) {
        h.command = 0;
        return true;
    }
    payload.assign(reinterpret_cast<const char *>(buffer) + zqnp::kHeaderSize, h.payloadLength);
    return true;
}

void copyText(char *field, size_t width, const Json::Value &answer, const char *key)
{
    zqnetutil::setField(field, width, zqnetutil::jsonText(answer, key));
}

std::string dotted(const uint8_t address[4])
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
    return text;
}

}  // namespace

zqnetsearch::zqnetsearch(ZQNetSearchResultCallback callback, void *context, int oemType, int timeoutMs)
    : m_callback(callback), m_context(context), m_oemType(oemType), m_timeoutMs(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs)
{
}

int zqnetsearch::searchPort()
{
    const char *text = std::getenv("ZQNET_SEARCH_PORT");
    const int port = text ? std::atoi(text) : 0;
    return port > 0 && port < 65536 ? port : zqnp::kSearchPort;
}

void zqnetsearch::startBroadcast(ZQNET_HANDLE handle)
{
    std::vector<uint32_t> addresses = {htonl(INADDR_LOOPBACK)};
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs *i = list; i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
                (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr)
                continue;
            addresses.push_back(reinterpret_cast<sockaddr_in *>(i->ifa_broadaddr)->sin_addr.s_addr);
        }
        ::freeifaddrs(list);
    }
    auto self = shared_from_this();
    std::thread([self, handle, addresses] { self->run(handle, addresses); }).detach();
}

bool zqnetsearch::startRange(ZQNET_HANDLE handle, const std::string &first, const std::string &last)
{
    in_addr a{}, b{};
    if (::inet_pton(AF_INET, first.c_str(), &a) != 1 || ::inet_pton(AF_INET, last.c_str(), &b) != 1)
        return false;
    const uint32_t from = ntohl(a.s_addr), to = ntohl(b.s_addr);
    if (to < from || to - from >= kMaxRange)
        return false;
    std::vector<uint32_t> addresses;
    for (uint64_t x = from; x <= to; ++x)
        addresses.push_back(htonl(uint32_t(x)));
    auto self = shared_from_this();
    std::thread([self, handle, addresses] { self->run(handle, addresses); }).detach();
    return true;
}

void zqnetsearch::stop()
{
    m_cancelled = true;
    std::unique_lock<std::mutex> lock(m_lock);
    m_finished.wait(lock, [&] { return m_done; });
}

void zqnetsearch::run(ZQNET_HANDLE handle, std::vector<uint32_t> addresses)
{
    zqnetutil::nameThread("search");
    const int fd = udpSocket();
    std::set<std::string> seen;
    if (fd >= 0) {
        Json::Value probe;
        probe["oem"] = m_oemType;
        const std::string json = zqnetutil::toJson(probe);
        const int port = searchPort();
        for (uint32_t address : addresses)
            sendDatagram(fd, address, port, zqnp::CmdSearchProbe, json);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeoutMs);
        while (!m_cancelled) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            zqnp::FrameHeader h;
            std::string payload;
            if (!receiveFrame(fd, int(std::min<long long>(left.count(), 200)), h, payload))
                continue;
            Json::Value answer;
            if (h.command != zqnp::CmdSearchAnswer || !zqnetutil::parseJson(payload, answer) || !answer.isObject())
                continue;
            const std::string key = zqnetutil::jsonText(answer, "mac addr") + "|" + zqnetutil::jsonText(answer, "ip") +
                                    "|" + zqnetutil::jsonText(answer, "media port");
            if (!seen.insert(key).second)
                continue;
            ZQNET_SEARCH_RESULT result;
            fillResult(answer, result);
            if (m_callback)
                m_callback(&result, m_context);
        }
        ::close(fd);
    }
    if (m_callback && !m_cancelled)
        m_callback(nullptr, m_context);
    // Keeps this object alive until the end of the function, whoever else lets go of it.
    const std::shared_ptr<zqnetobject> entry = zqnetregistry::take(handle);
    std::lock_guard<std::mutex> lock(m_lock);
    m_done = true;
    m_finished.notify_all();
}

void zqnetsearch::fillResult(const Json::Value &a, ZQNET_SEARCH_RESULT &r)
{
    std::memset(&r, 0, sizeof r);
    copyText(r.ip, sizeof r.ip, a, "ip");
    copyText(r.hostName, sizeof r.hostName, a, "host name");
    copyText(r.netmask, sizeof r.netmask, a, "netmask");
    copyText(r.gateway, sizeof r.gateway, a, "gateway");
    copyText(r.dns1, sizeof r.dns1, a, "dns1");
    copyText(r.dns2, sizeof r.dns2, a, "dns2");
    r.mediaPort = uint32_t(zqnetutil::jsonUInt64(a, "media port"));
    r.webPort = uint32_t(zqnetutil::jsonUInt64(a, "web port"));
    r.networkMode = uint32_t(zqnetutil::jsonUInt64(a, "network mode"));
    copyText(r.deviceType, sizeof r.deviceType, a, "device type");
    r.deviceTypeUll = zqnetutil::jsonUInt64(a, "device type ull");
    copyText(r.deviceVersion, sizeof r.deviceVersion, a, "device version");
    r.deviceId = uint32_t(zqnetutil::jsonUInt64(a, "device id"));
    copyText(r.deviceName, sizeof r.deviceName, a, "device name");
    copyText(r.macAddr, sizeof r.macAddr, a, "mac addr");
    r.channelNumber = uint32_t(zqnetutil::jsonUInt64(a, "channel number"));
    r.version = uint8_t(zqnetutil::jsonInt(a, "version"));
    r.netInterface = int8_t(zqnetutil::jsonInt(a, "net interface"));
    copyText(r.p2pId, sizeof r.p2pId, a, "p2p id");
    copyText(r.manufacture, sizeof r.manufacture, a, "manufacture");
    r.rtspPort = uint16_t(zqnetutil::jsonUInt64(a, "rtsp port"));
    r.analogChannelNumber = int8_t(zqnetutil::jsonInt(a, "analogy channel number"));
    zqnetutil::parseTimeText(zqnetutil::jsonText(a, "system time"), r.systemTime);
    r.isFirstLogin = int8_t(zqnetutil::jsonInt(a, "is first login"));
    r.inputPinCount = uint8_t(zqnetutil::jsonInt(a, "input pin count"));
    r.outputPinCount = uint8_t(zqnetutil::jsonInt(a, "output pin count"));
    r.supportTwoWayTalk = int8_t(zqnetutil::jsonInt(a, "support two way talk"));
    copyText(r.httpApiVersion, sizeof r.httpApiVersion, a, "http_api_version");
    r.httpsPort = uint32_t(zqnetutil::jsonUInt64(a, "https_port"));
    r.supportHttpApiConfigNet = int8_t(zqnetutil::jsonInt(a, "support_http_api_config_net"));
    r.sysChannelNum = uint32_t(zqnetutil::jsonUInt64(a, "sys_channel_num"));
    copyText(r.serialNum, sizeof r.serialNum, a, "serialnum");
    const std::string ipv6 = zqnetutil::jsonText(a, "ipv6");
    in6_addr v6{};
    if (!ipv6.empty() && ::inet_pton(AF_INET6, ipv6.c_str(), &v6) == 1)
        std::memcpy(r.ipv6, &v6, sizeof r.ipv6);
}

int zqnetsearch::changeNetwork(const ZQNET_NEW_DEV_INFO &request)
{
    const std::string original = dotted(request.originalIp);
    in_addr address{};
    if (::inet_pton(AF_INET, original.c_str(), &address) != 1 || address.s_addr == 0)
        return 0;
    const std::string mac = zqnetutil::fieldText(request.macAddr, sizeof request.macAddr);
    const std::string user = zqnetutil::fieldText(request.user, sizeof request.user);
    const std::string password = zqnetutil::fieldText(request.password, sizeof request.password);
    Json::Value settings;
    settings["ip"] = dotted(request.changeIp);
    settings["netmask"] = dotted(request.netmask);
    settings["gateway"] = dotted(request.gateway);
    settings["dns1"] = dotted(request.dns1);
    settings["dns2"] = dotted(request.dns2);
    settings["media port"] = request.mediaPort;
    settings["web port"] = request.webPort;
    settings["network mode"] = request.networkMode;
    settings["device type ull"] = Json::UInt64(request.deviceTypeUll);
    settings["point to point"] = request.pointToPoint != 0;
    const std::string settingsText = zqnetutil::toJson(settings);

    const int fd = udpSocket();
    if (fd < 0)
        return 0;
    const int port = searchPort();
    int result = 0;
    for (int attempt = 0; attempt < kNetCfgTries && !result; ++attempt) {
        Json::Value ask;
        ask["mac"] = mac;
        ask["user"] = user;
        if (!sendDatagram(fd, address.s_addr, port, zqnp::CmdNetCfgChallenge, zqnetutil::toJson(ask)))
            break;
        zqnp::FrameHeader h;
        std::string payload;
        Json::Value challenge;
        std::vector<uint8_t> salt;
        if (!receiveFrame(fd, kNetCfgTimeoutMs, h, payload))
            continue;
        if (h.command != zqnp::CmdNetCfgChallenge)
            continue;
        if (h.status != zqnp::StatusOk || !zqnetutil::parseJson(payload, challenge) ||
            !zqnp::fromHex(zqnetutil::jsonText(challenge, "salt"), salt))
            break;
        const std::string nonce = zqnetutil::jsonText(challenge, "nonce");
        const std::vector<uint8_t> key =
            zqnp::passwordKey(password, salt, int(zqnetutil::jsonInt(challenge, "iterations")));
        Json::Value set;
        set["mac"] = mac;
        set["user"] = user;
        set["nonce"] = nonce;
        set["settings"] = settingsText;
        set["proof"] = zqnp::netCfgProof(key, nonce, mac, settingsText);
        if (!sendDatagram(fd, address.s_addr, port, zqnp::CmdNetCfgSet, zqnetutil::toJson(set)))
            break;
        // Any answer to the set is final: a refused proof must not be tried again with a new nonce.
        while (receiveFrame(fd, kNetCfgTimeoutMs, h, payload)) {
            if (h.command == zqnp::CmdNetCfgSet) {
                result = h.status == zqnp::StatusOk ? 1 : 0;
                attempt = kNetCfgTries;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}
