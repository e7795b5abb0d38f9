#pragma once

#include "zqdevsimserver.h"

#include <functional>
#include <string>

// The P2P forwarder of the virtual devices: a connection that names a device by its P2P identifier is joined
// to that device's port on 127.0.0.1. Only ports of the named device can be reached.
class zqdevsimforwarder
{
public:
    // Device port for (identifier, asked port; 0 for the media port); -1 when there is no such device or port.
    using resolver = std::function<int(const std::string &id, int port)>;

    bool start(int port, resolver resolve);
    void stop();
    int port() const { return m_server.port(); }

private:
    void handle(int fd);

    resolver m_resolve;
    zqdevsimserver m_server;
};
