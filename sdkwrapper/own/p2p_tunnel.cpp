#include "p2p_tunnel.h"

#include "wrapper_identity.h"
#include "wrapper_json.h"

#include <cstring>

namespace {

constexpr int kTunnelOpen = 101;
constexpr int64_t kMaxPort = 65535;

const char *stateText(int code)
{
    switch (code) {
    case 0: return "connecting";
    case 2:
    case 3:
    case 4: return "close";
    case kTunnelOpen: return "success";
    default: return "";
    }
}

}  // namespace

Json::Value p2p_tunnel_status_of(const ZQNET_P2P_TUNNEL_STATUS &s)
{
    Json::Value status;
    status["status"] = stateText(s.code);
    if (s.code != kTunnelOpen)
        return status;
    Json::Value info;
    if (s.realAddress)
        info["real_ip_or_id"] = s.realAddress;
    if (s.realPort)
        info["real_port"] = s.realPort;
    if (s.protocol)
        info["protocol"] = s.protocol;
    if (s.ip)
        info["ip"] = s.ip;
    if (s.port)
        info["port"] = s.port;
    status["info"] = info;
    return status;
}

p2p_tunnel::p2p_tunnel() : handle_session(nullptr, kind_p2p_tunnel, "p2p_tunnel", ZQNetStopP2PTunnel)
{
    set_log_address(std::string());
}

void *own_start_p2p_tunnel(const char *json, sdkwrapper_status_callback callback, void *user)
{
    auto *session = new p2p_tunnel;
    return finish_make(session, session->start(json, callback, user));
}

int p2p_tunnel::start(const char *json, sdkwrapper_status_callback callback, void *user)
{
    begin_start();
    Json::Value root;
    const bool parsed = wrapper_json::parseObject(json, root);
    wrapper_json::reader r(root);
    const std::string address = r.text("ip or id");
    const bool hasPort = r.has("port");
    const int64_t port = hasPort ? r.integer("port") : r.integer("media port");
    const std::string protocol = r.text("protocol");
    const bool hasHttpCheck = r.has("enable_http_check");
    const bool httpCheck = r.boolean("enable_http_check");
    const bool versionCheck = r.boolean("enable_http_api_version_check");
    const int p2pType = wrapper_identity::tunnel_p2p_platform(r.text("p2p type"));
    const std::string ddns = r.text("ddns id server addr");
    const int oem = wrapper_identity::tunnel_oem_number(r.text("oem type"));
    if (!parsed || !r.ok() || port < 0 || port > kMaxPort || address.size() > kMaxAddress ||
        ddns.size() > kMaxAddress) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    m_statusCallback = callback;
    m_user = user;
    set_log_address(address);
    m_port = int(port);

    ZQNET_P2P_TUNNEL_REQUEST block;
    std::memset(&block, 0, sizeof block);
    block.address = device_name().c_str();
    block.port = m_port;
    block.statusCallback = tunnelStatusCallback;
    block.userValue = this;
    block.httpApiVersionCheck = versionCheck ? 1 : 0;
    bool real = false;
    block.protocolMask = wrapper_identity::protocol_flags(protocol, false, r.has("protocol"), hasHttpCheck, httpCheck,
                                                         real);
    block.p2pType = p2pType;
    block.oemType = uint8_t(oem);
    block.ddnsServer = ddns.empty() ? nullptr : ddns.c_str();
    return open([&] { return ZQNetStartP2PTunnel(&block); }) ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int p2p_tunnel::tunnelStatusCallback(const ZQNET_P2P_TUNNEL_STATUS *status)
{
    auto *self = status ? static_cast<p2p_tunnel *>(status->userValue) : nullptr;
    if (self)
        self->report_status(self->m_statusCallback, self->m_user, p2p_tunnel_status_of(*status));
    return 0;
}
