#pragma once

#include "handle_session.h"

#include <json/json.h>

// A local port through which the network library carries connections to a port of a device known by address or
// by P2P ID; reports the tunnel's state and both of its ends. Bound to no device object.
class p2p_tunnel : public handle_session
{
public:
    // Longest address or P2P ID, and DDNS server address, taken.
    static constexpr size_t kMaxAddress = 255;

    p2p_tunnel();

    int start(const char *json, sdkwrapper_status_callback callback, void *user);
    int port() const { return m_port; }

private:
    static int tunnelStatusCallback(const ZQNET_P2P_TUNNEL_STATUS *status);

    sdkwrapper_status_callback m_statusCallback = nullptr;
    void *m_user = nullptr;
};

// The status JSON of a tunnel state record.
Json::Value p2p_tunnel_status_of(const ZQNET_P2P_TUNNEL_STATUS &status);

// The session maker of sdkwrapper_start_p2p_tunnel.
void *own_start_p2p_tunnel(const char *json, sdkwrapper_status_callback callback, void *user);
