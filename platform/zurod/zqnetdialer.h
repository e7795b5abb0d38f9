#pragma once

#include "zqnetsocket.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

// Where a device is: an address and port, or a P2P identifier reached through the forwarder.
struct zqnettarget
{
    std::string host;
    int port = 0;
    std::string p2pId;
    bool viaForwarder() const { return !p2pId.empty(); }
};

// Opens connections to devices and runs the first exchange of the protocol on them.
class zqnetdialer
{
public:
    enum Error { ErrUnreachable = -1, ErrNotOwnProtocol = -2, ErrProtocol = -3, ErrTimeout = -4 };

    static void setForwarders(const std::string &mainHost, int mainPort, const std::string &subHost, int subPort);
    static bool forwarderConfigured();
    static bool pingForwarder(int timeoutMs, const std::shared_ptr<const zqnetwake> &wake = nullptr);

    // Connects directly or through the forwarder; devicePort (when given) receives the device port reached.
    // A wake (the owner's stop) ends the dial and every later wait on the socket.
    static std::unique_ptr<zqnetsocket> dial(const zqnettarget &target, int timeoutMs, int *devicePort = nullptr,
                                             const std::shared_ptr<const zqnetwake> &wake = nullptr);

    // Control login: 0, a login refusal code (above 0) or an Error.
    static int login(zqnetsocket &socket, const std::string &user, const std::string &password,
                     const Json::Value &hello, std::string &session, std::vector<uint8_t> &sessionKey, int timeoutMs);
    // Attaches a further connection to a logged-in session.
    static bool attach(zqnetsocket &socket, const std::string &session, const std::vector<uint8_t> &sessionKey,
                       int timeoutMs);
    // One request and its answer on a socket that no other thread reads. The answer payload is copied.
    static bool exchange(zqnetsocket &socket, uint16_t command, const std::string &json, zqnp::FrameHeader &answer,
                         std::vector<uint8_t> &payload, int timeoutMs);
};
