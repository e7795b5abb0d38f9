#pragma once

#include "multicast.pb.h"

#include <cstdint>
#include <string>
#include <vector>

// Framing and building of the LAN multicast search datagrams, shared by the client and the virtual device.
namespace zqmulticast {

constexpr const char *kGroup = "239.255.255.250";
constexpr uint16_t kPort = 9555;
constexpr unsigned char kPrefix0 = 0x11;
constexpr unsigned char kPrefix1 = 0xAA;
constexpr uint32_t kSearchParam = 200;

// The two prefix bytes and the serialised envelope; false when it does not serialise.
bool frame(const multicast::Multicast &message, std::string *datagram);
// Drops the two prefix bytes unchecked (a datagram of two bytes or fewer reads as empty) and parses the rest.
bool unframe(const std::string &datagram, multicast::Multicast *message);

// An empty manufacturer asks for an unfiltered search.
multicast::Multicast searchRequest(const std::string &msgId, const std::string &publicKey,
                                   const std::string &manufacturer);
// One encrypted command for one device.
multicast::Multicast command(const std::string &msgId, const std::string &publicKey, const std::string &multiId,
                             const std::string &cipher);
// A device's encrypted answer, naming the requests it answers.
multicast::Multicast reply(const std::string &publicKey, const std::string &cipher,
                           const std::vector<std::string> &msgIds = {});

multicast::DecRequest setPassword(const std::string &password, bool syncIpcPassword,
                                  const std::string &ipcPassword);
multicast::DecRequest updateInfoStep1(const std::string &username);
// The digest is SHA-256 over the password's UTF-8 bytes followed by the nonce.
multicast::DecRequest updateInfoStep2(const std::string &username, const std::string &digest,
                                      const std::string &nonce, const std::string &ip, const std::string &mask,
                                      const std::string &gateway, bool dhcp);

}  // namespace zqmulticast
