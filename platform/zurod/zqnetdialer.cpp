#include "zqnetdialer.h"

#include "zqnetutil.h"

#include <mutex>

namespace {

struct forwarders
{
    std::mutex lock;
    std::string mainHost;
    int mainPort = 0;
    std::string subHost;
    int subPort = 0;
};

forwarders &settings()
{
    static forwarders *f = new forwarders;
    return *f;
}

std::unique_ptr<zqnetsocket> forwarderConnect(const std::string &host, int port, const zqnettarget &target,
                                              int timeoutMs, int *devicePort,
                                              const std::shared_ptr<const zqnetwake> &wake)
{
    std::unique_ptr<zqnetsocket> socket = zqnetsocket::connectTo(host, port, timeoutMs, wake);
    if (!socket)
        return nullptr;
    Json::Value request;
    request["id"] = target.p2pId;
    request["port"] = target.port;
    zqnp::FrameHeader answer;
    std::vector<uint8_t> payload;
    if (!zqnetdialer::exchange(*socket, zqnp::CmdFwdConnect, zqnetutil::toJson(request), answer, payload, timeoutMs) ||
        answer.status != zqnp::StatusOk)
        return nullptr;
    Json::Value value;
    if (devicePort && zqnetutil::parseJson(reinterpret_cast<const char *>(payload.data()), payload.size(), value) &&
        value.isObject())
        *devicePort = int(zqnetutil::jsonInt(value, "port"));
    return socket;
}

}  // namespace

void zqnetdialer::setForwarders(const std::string &mainHost, int mainPort, const std::string &subHost, int subPort)
{
    forwarders &f = settings();
    std::lock_guard<std::mutex> lock(f.lock);
    f.mainHost = mainHost;
    f.mainPort = mainPort;
    f.subHost = subHost;
    f.subPort = subPort;
}

bool zqnetdialer::forwarderConfigured()
{
    forwarders &f = settings();
    std::lock_guard<std::mutex> lock(f.lock);
    return !f.mainHost.empty() && f.mainPort > 0;
}

bool zqnetdialer::pingForwarder(int timeoutMs, const std::shared_ptr<const zqnetwake> &wake)
{
    forwarders &f = settings();
    std::string hosts[2];
    int ports[2];
    {
        std::lock_guard<std::mutex> lock(f.lock);
        hosts[0] = f.mainHost;
        ports[0] = f.mainPort;
        hosts[1] = f.subHost;
        ports[1] = f.subPort;
    }
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<zqnetsocket> socket = zqnetsocket::connectTo(hosts[i], ports[i], timeoutMs, wake);
        if (!socket)
            continue;
        zqnp::FrameHeader answer;
        std::vector<uint8_t> payload;
        if (exchange(*socket, zqnp::CmdFwdPing, "{}", answer, payload, timeoutMs) && answer.status == zqnp::StatusOk)
            return true;
    }
    return false;
}

std::unique_ptr<zqnetsocket> zqnetdialer::dial(const zqnettarget &target, int timeoutMs, int *devicePort,
                                               const std::shared_ptr<const zqnetwake> &wake)
{
    if (!target.viaForwarder()) {
        if (devicePort)
            *devicePort = target.port;
        return zqnetsocket::connectTo(target.host, target.port, timeoutMs, wake);
    }
    forwarders &f = settings();
    std::string mainHost, subHost;
    int mainPort, subPort;
    {
        std::lock_guard<std::mutex> lock(f.lock);
        mainHost = f.mainHost;
        mainPort = f.mainPort;
        subHost = f.subHost;
        subPort = f.subPort;
    }
    std::unique_ptr<zqnetsocket> socket = forwarderConnect(mainHost, mainPort, target, timeoutMs, devicePort, wake);
    if (!socket && !subHost.empty() && !(wake && wake->woken()))
        socket = forwarderConnect(subHost, subPort, target, timeoutMs, devicePort, wake);
    return socket;
}

bool zqnetdialer::exchange(zqnetsocket &socket, uint16_t command, const std::string &json, zqnp::FrameHeader &answer,
                           std::vector<uint8_t> &payload, int timeoutMs)
{
    if (!socket.sendJson(command, 0, 1, 0, json))
        return false;
    const uint8_t *data = nullptr;
    if (socket.readFrame(answer, data, timeoutMs) != zqnetsocket::Read::Frame)
        return false;
    payload.assign(data, data + answer.payloadLength);
    return true;
}

int zqnetdialer::login(zqnetsocket &socket, const std::string &user, const std::string &password,
                       const Json::Value &hello, std::string &session, std::vector<uint8_t> &sessionKey, int timeoutMs)
{
    Json::Value request = hello.isObject() ? hello : Json::Value(Json::objectValue);
    const std::string cnonce = zqnetutil::randomHex(zqnp::kNonceBytes);
    request["version"] = zqnp::kProtocolVersion;
    request["purpose"] = "control";
    request["user"] = user;
    request["cnonce"] = cnonce;
    if (!socket.sendJson(zqnp::CmdHello, 0, 1, 0, zqnetutil::toJson(request)))
        return ErrUnreachable;

    zqnp::FrameHeader h;
    const uint8_t *data = nullptr;
    const zqnetsocket::Read r = socket.readFrame(h, data, timeoutMs);
    if (r == zqnetsocket::Read::Malformed)
        return ErrNotOwnProtocol;
    if (r == zqnetsocket::Read::Timeout)
        return ErrTimeout;
    if (r != zqnetsocket::Read::Frame)
        return ErrUnreachable;
    if (h.command != zqnp::CmdChallenge)
        return ErrProtocol;
    if (h.status > 0)
        return h.status;
    Json::Value challenge;
    std::vector<uint8_t> salt;
    if (h.status != 0 || !zqnetutil::parseJson(reinterpret_cast<const char *>(data), h.payloadLength, challenge) ||
        !challenge.isObject() || !zqnp::fromHex(zqnetutil::jsonText(challenge, "salt"), salt))
        return ErrProtocol;
    const std::string nonce = zqnetutil::jsonText(challenge, "nonce");
    const int iterations = int(zqnetutil::jsonInt(challenge, "iterations"));
    if (nonce.empty())
        return ErrProtocol;

    const std::vector<uint8_t> key = zqnp::passwordKey(password, salt, iterations);
    Json::Value proof;
    proof["user"] = user;
    proof["proof"] = zqnp::loginProof(key, nonce, cnonce, user);
    if (!socket.sendJson(zqnp::CmdLogin, 0, 2, 0, zqnetutil::toJson(proof)))
        return ErrUnreachable;
    const zqnetsocket::Read r2 = socket.readFrame(h, data, timeoutMs);
    if (r2 == zqnetsocket::Read::Timeout)
        return ErrTimeout;
    if (r2 != zqnetsocket::Read::Frame)
        return r2 == zqnetsocket::Read::Malformed ? ErrProtocol : ErrUnreachable;
    if (h.command != zqnp::CmdLogin)
        return ErrProtocol;
    if (h.status > 0)
        return h.status;
    Json::Value answer;
    if (h.status != 0 || !zqnetutil::parseJson(reinterpret_cast<const char *>(data), h.payloadLength, answer) ||
        !answer.isObject())
        return ErrProtocol;
    // A device that cannot prove it knows the password is not the device we meant to reach.
    if (!zqnp::sameProof(zqnetutil::jsonText(answer, "proof"), zqnp::deviceProof(key, nonce, cnonce)))
        return ErrProtocol;
    session = zqnetutil::jsonText(answer, "session");
    sessionKey = zqnp::sessionKey(key, nonce, cnonce);
    return session.empty() ? ErrProtocol : 0;
}

bool zqnetdialer::attach(zqnetsocket &socket, const std::string &session, const std::vector<uint8_t> &sessionKey,
                         int timeoutMs)
{
    Json::Value hello;
    const std::string cnonce = zqnetutil::randomHex(zqnp::kNonceBytes);
    hello["version"] = zqnp::kProtocolVersion;
    hello["purpose"] = "attach";
    hello["session"] = session;
    hello["cnonce"] = cnonce;
    zqnp::FrameHeader h;
    std::vector<uint8_t> payload;
    if (!exchange(socket, zqnp::CmdHello, zqnetutil::toJson(hello), h, payload, timeoutMs) ||
        h.command != zqnp::CmdChallenge || h.status != 0)
        return false;
    Json::Value challenge;
    if (!zqnetutil::parseJson(reinterpret_cast<const char *>(payload.data()), payload.size(), challenge) ||
        !challenge.isObject())
        return false;
    Json::Value proof;
    proof["proof"] = zqnp::attachProof(sessionKey, zqnetutil::jsonText(challenge, "nonce"), cnonce, session);
    return exchange(socket, zqnp::CmdAttach, zqnetutil::toJson(proof), h, payload, timeoutMs) &&
           h.command == zqnp::CmdAttach && h.status == 0;
}
