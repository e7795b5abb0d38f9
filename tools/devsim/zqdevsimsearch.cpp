#include "zqdevsimsearch.h"

#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"
#include "zqdevsimserver.h"
#include "zqnetproto.h"

#include <netinet/in.h>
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
    const int fd = zqdevsimUdpSocket(m_port);
    if (fd < 0)
        return false;
    m_udp.start(fd, "search", [this](int fd, const std::string &datagram, const sockaddr_in &from) {
        answer(fd, datagram, from);
    });
    return true;
}

void zqdevsimsearch::stop()
{
    m_udp.stop();
}

void zqdevsimsearch::answer(int fd, const std::string &datagram, const sockaddr_in &from)
{
    const auto *buffer = reinterpret_cast<const uint8_t *>(datagram.data());
    const size_t n = datagram.size();
    zqnp::FrameHeader h;
    if (zqnp::decodeHeader(buffer, n, h) != zqnp::DecodeResult::Ok || zqnp::kHeaderSize + h.payloadLength > n)
        return;
    Json::Value request;
    zqdevsimjson::parse(datagram.substr(zqnp::kHeaderSize, h.payloadLength), request);
    auto reply = [&](uint16_t command, int32_t status, const Json::Value &body) {
        zqnp::FrameHeader a;
        a.command = command;
        a.flags = zqnp::FlagJson | zqnp::FlagAnswer;
        a.status = status;
        const std::string json = zqdevsimjson::write(body);
        const std::vector<uint8_t> frame = zqnp::encodeFrame(a, json.data(), json.size());
        ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr *>(&from), sizeof from);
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
            return;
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
