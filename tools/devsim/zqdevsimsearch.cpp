#include "zqdevsimsearch.h"

#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"
#include "zqdevsimserver.h"
#include "zqnetproto.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

zqdevsimsearch::~zqdevsimsearch()
{
    stop();
}

bool zqdevsimsearch::start(int port, deviceList devices)
{
    m_devices = std::move(devices);
    m_port = port;
    m_fd = zqdevsimUdpSocket(m_port);
    if (m_fd < 0)
        return false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void zqdevsimsearch::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void zqdevsimsearch::run()
{
    zqdevsimNameThread("search");
    uint8_t buffer[65536];
    while (!m_stopping) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
        zqnp::FrameHeader h;
        if (n <= 0 || zqnp::decodeHeader(buffer, size_t(n), h) != zqnp::DecodeResult::Ok ||
            zqnp::kHeaderSize + h.payloadLength > size_t(n))
            continue;
        Json::Value request;
        zqdevsimjson::parse(std::string(reinterpret_cast<const char *>(buffer) + zqnp::kHeaderSize, h.payloadLength),
                            request);
        auto reply = [&](uint16_t command, int32_t status, const Json::Value &body) {
            zqnp::FrameHeader a;
            a.command = command;
            a.flags = zqnp::FlagJson | zqnp::FlagAnswer;
            a.status = status;
            const std::string json = zqdevsimjson::write(body);
            const std::vector<uint8_t> frame = zqnp::encodeFrame(a, json.data(), json.size());
            ::sendto(m_fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr *>(&from), fromLength);
        };
        const std::string mac = request.isObject() && request["mac"].isString() ? request["mac"].asString() : "";
        zqdevsimdevice *target = nullptr;
        for (zqdevsimdevice *d : m_devices())
            if (d->mac() == mac)
                target = d;
        if (h.command == zqnp::CmdSearchProbe) {
            for (zqdevsimdevice *d : m_devices())
                reply(zqnp::CmdSearchAnswer, 0, d->searchAnswer());
        } else if (h.command == zqnp::CmdNetCfgChallenge) {
            if (!target) {
                reply(h.command, zqnp::StatusUnknownDevice, Json::objectValue);
                continue;
            }
            const std::string user = request["user"].isString() ? request["user"].asString() : "";
            Json::Value challenge;
            challenge["nonce"] = target->netCfgNonce();
            challenge["salt"] = target->saltOf(user);
            challenge["iterations"] = zqnp::kPbkdf2Iterations;
            reply(h.command, 0, challenge);
        } else if (h.command == zqnp::CmdNetCfgSet) {
            int status = zqnp::StatusUnknownDevice;
            if (target)
                target->netConfig(request, request["nonce"].isString() ? request["nonce"].asString() : "", status);
            reply(h.command, status, Json::objectValue);
        }
    }
}
