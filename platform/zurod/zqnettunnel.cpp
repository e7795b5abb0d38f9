#include "zqnettunnel.h"

#include "zqnetsocket.h"
#include "zqnetutil.h"
#include "zqnetwake.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {
constexpr int kTunnelConnecting = 0;
constexpr int kTunnelFailed = 3;
constexpr int kTunnelOpen = 101;
constexpr int kDialTimeoutMs = 5000;
}  // namespace

zqnettunnel::zqnettunnel(const ZQNET_P2P_TUNNEL_REQUEST &r)
    : m_address(zqnetutil::copyText(r.address)), m_callback(r.statusCallback), m_user(r.userValue)
{
    if (r.p2pType != ZQNET_P2P_IP && r.p2pType != ZQNET_P2P_DDNS)
        m_target.p2pId = m_address;
    else
        m_target.host = m_address;
    m_target.port = r.port;
    const int mask = r.protocolMask;
    m_protocol = (mask & ZQNET_PROTOCOL_HTTPS) ? "https" : (mask & ZQNET_PROTOCOL_HTTP) ? "http" : "media";
}

zqnettunnel::~zqnettunnel()
{
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

bool zqnettunnel::begin()
{
    if (m_address.empty())
        return false;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return false;
    m_localPort = ntohs(local.sin_port);
    auto self = shared_from_this();
    m_acceptor = std::thread([self] { self->acceptMain(); });
    return true;
}

void zqnettunnel::report(int code)
{
    if (!m_callback)
        return;
    ZQNET_P2P_TUNNEL_STATUS status{};
    status.code = code;
    status.userValue = m_user;
    const std::string ip = "127.0.0.1";
    if (code == kTunnelOpen) {
        status.realAddress = m_address.c_str();
        status.realPort = uint32_t(m_devicePort);
        status.protocol = m_protocol.c_str();
        status.ip = ip.c_str();
        status.port = uint32_t(m_localPort);
    }
    m_gate.run([&] { m_callback(&status); });
}

void zqnettunnel::acceptMain()
{
    zqnetutil::nameThread("tunnel");
    report(kTunnelConnecting);
    // The first connection proves that the device can be reached before the port is offered.
    std::unique_ptr<zqnetsocket> probe = zqnetdialer::dial(m_target, kDialTimeoutMs, &m_devicePort, m_stopWake);
    if (!probe) {
        report(kTunnelFailed);
        return;
    }
    probe.reset();
    report(kTunnelOpen);
    while (!m_stopping) {
        if (zqnetwake::waitFor(m_listenFd, POLLIN, -1, m_stopWake.get()) != zqnetwake::Wait::Ready)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping) {
            ::close(fd);
            break;
        }
        m_openFds.push_back(fd);
        auto self = shared_from_this();
        m_pumps.emplace_back([self, fd] { self->pump(fd); });
    }
}

void zqnettunnel::pump(int localFd)
{
    zqnetutil::nameThread("tunnel-io");
    std::unique_ptr<zqnetsocket> remote = zqnetdialer::dial(m_target, kDialTimeoutMs, nullptr, m_stopWake);
    int remoteFd = -1;
    if (remote) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_stopping) {
            remoteFd = remote->fd();
            m_openFds.push_back(remoteFd);
        }
    }
    if (remoteFd >= 0) {
        // Bytes the forwarder's answer brought along belong to the device connection.
        std::vector<char> early(remote->pendingBytes());
        if (!early.empty())
            remote->readSome(early.data(), early.size(), 0);
        bool ok = early.empty() || ::send(localFd, early.data(), early.size(), MSG_NOSIGNAL) == ssize_t(early.size());
        char buffer[65536];
        while (ok && !m_stopping) {
            pollfd p[2] = {{localFd, POLLIN, 0}, {remoteFd, POLLIN, 0}};
            if (::poll(p, 2, 500) < 0)
                break;
            for (int i = 0; i < 2 && ok; ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    ok = false;
                    break;
                }
                const int to = i == 0 ? remoteFd : localFd;
                for (ssize_t sent = 0; sent < n && ok;) {
                    const ssize_t m = ::send(to, buffer + sent, size_t(n - sent), MSG_NOSIGNAL);
                    ok = m > 0;
                    sent += m > 0 ? m : 0;
                }
            }
        }
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_openFds.remove(localFd);
    if (remoteFd >= 0)
        m_openFds.remove(remoteFd);
    ::close(localFd);
    // The remote socket closes with its object at the end of this scope.
}

void zqnettunnel::stop()
{
    m_gate.close();
    m_stopping = true;
    m_stopWake->wake();
    std::list<std::thread> pumps;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (int fd : m_openFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    if (m_acceptor.joinable()) {
        if (m_acceptor.get_id() == std::this_thread::get_id())
            m_acceptor.detach();
        else
            m_acceptor.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pumps.swap(m_pumps);
    }
    for (std::thread &t : pumps) {
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else if (t.joinable())
            t.join();
    }
}
