#pragma once

#include "zqdevsimserver.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class zqdevsimdevice;
namespace multicast {
class DecReply;
class DecRequest;
}  // namespace multicast

// The key exchange that seals the devices' multicast answers and opens the client's commands; each device
// has a key pair of its own.
class zqdevsimmcastcipher
{
public:
    virtual ~zqdevsimmcastcipher() = default;
    virtual std::string publicKey(int device) = 0;
    virtual bool seal(int device, const std::string &peerKey, const std::string &plain, std::string *cipher) = 0;
    virtual bool open(int device, const std::string &peerKey, const std::string &cipher, std::string *plain) = 0;
};

// Answers the LAN multicast search for every virtual device, on the interfaces it is given only.
class zqdevsimmulticast
{
public:
    using deviceList = std::function<std::vector<zqdevsimdevice *>()>;

    ~zqdevsimmulticast();
    // Joins the search group on each interface address; false when the port cannot be bound.
    bool start(int port, const std::vector<std::string> &interfaces, std::shared_ptr<zqdevsimmcastcipher> cipher,
               deviceList devices, std::string *error);
    void stop();

private:
    void answer(int fd, const std::string &datagram, const sockaddr_in &from);
    // The plaintext answer to one command, or false to answer nothing.
    bool command(zqdevsimdevice &device, const multicast::DecRequest &request, multicast::DecReply *reply);

    // What the commands changed, per device; touched by the answering thread only.
    struct state
    {
        bool activated = false;
        std::string password;  // set by activation
        std::string nonce;     // of the network change under way
    };
    state &stateOf(const zqdevsimdevice &device);
    std::map<int, state> m_states;
    static constexpr size_t kSeenCommands = 64;
    std::deque<std::string> m_seenCommands;

    deviceList m_devices;
    std::shared_ptr<zqdevsimmcastcipher> m_cipher;
    zqdevsimudpserver m_udp;
};
