#pragma once

#include "zqnet.h"
#include "zqnetdialer.h"
#include "zqnetgate.h"
#include "zqnetregistry.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A local port on 127.0.0.1 whose connections the library carries to a device port, directly or through
// the forwarder. Threads: one accepts, one pumps each carried connection.
class zqnettunnel : public zqnetobject, public std::enable_shared_from_this<zqnettunnel>
{
public:
    explicit zqnettunnel(const ZQNET_P2P_TUNNEL_REQUEST &request);
    ~zqnettunnel() override;

    bool begin();
    void stop() override;

private:
    void acceptMain();
    void pump(int localFd);
    void report(int code);

    zqnettarget m_target;
    std::string m_address;
    std::string m_protocol;
    ZQNetTunnelCallback m_callback;
    void *m_user;
    int m_listenFd = -1;
    int m_localPort = 0;
    int m_devicePort = 0;
    std::atomic<bool> m_stopping{false};
    // Ends dials and the wait for local connections as the tunnel stops.
    const std::shared_ptr<zqnetwake> m_stopWake = std::make_shared<zqnetwake>();
    zqnetgate m_gate;
    std::mutex m_lock;
    std::list<std::thread> m_pumps;
    std::list<int> m_openFds;
    std::thread m_acceptor;
};
