#include "zqdevsimforwarder.h"

#include "zqdevsimconfig.h"
#include "zqdevsimlink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kFirstFrameMs = 10000;
}

bool zqdevsimforwarder::start(int port, resolver resolve)
{
    m_resolve = std::move(resolve);
    return m_server.start(port, [this](int fd) { handle(fd); }, "forward");
}

void zqdevsimforwarder::stop()
{
    m_server.stop();
}

void zqdevsimforwarder::handle(int fd)
{
    zqdevsimlink link(fd);
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    if (link.read(h, payload, kFirstFrameMs) != zqdevsimlink::Read::Frame)
        return;
    if (h.command == zqnp::CmdFwdPing) {
        link.sendJson(h.command, h.requestId, zqnp::StatusOk, "{}");
        return;
    }
    if (h.command != zqnp::CmdFwdConnect)
        return;
    Json::Value request;
    zqdevsimjson::parse(std::string(reinterpret_cast<const char *>(payload), h.payloadLength), request);
    const std::string id = request.isObject() && request["id"].isString() ? request["id"].asString() : std::string();
    const int asked = request.isObject() && request["port"].isInt() ? request["port"].asInt() : 0;
    const int port = m_resolve ? m_resolve(id, asked) : -1;
    if (port <= 0) {
        link.sendJson(h.command, h.requestId, zqnp::StatusUnknownDevice, "{}");
        return;
    }
    const int device = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    if (device < 0 || ::connect(device, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (device >= 0)
            ::close(device);
        link.sendJson(h.command, h.requestId, zqnp::StatusFailed, "{}");
        return;
    }
    Json::Value answer;
    answer["port"] = port;
    std::vector<uint8_t> early = link.takePending();
    bool ok = link.sendJson(h.command, h.requestId, zqnp::StatusOk, zqdevsimjson::write(answer)) &&
              (early.empty() || ::send(device, early.data(), early.size(), MSG_NOSIGNAL) == ssize_t(early.size()));
    char buffer[65536];
    while (ok) {
        pollfd p[2] = {{fd, POLLIN, 0}, {device, POLLIN, 0}};
        if (::poll(p, 2, 1000) < 0)
            break;
        for (int i = 0; i < 2 && ok; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ok = false;
                break;
            }
            const int to = i == 0 ? device : fd;
            for (ssize_t sent = 0; sent < n && ok;) {
                const ssize_t m = ::send(to, buffer + sent, size_t(n - sent), MSG_NOSIGNAL);
                ok = m > 0;
                sent += m > 0 ? m : 0;
            }
        }
    }
    ::close(device);
}
