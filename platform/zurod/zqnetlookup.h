#pragma once

#include <sys/socket.h>

#include <functional>
#include <string>
#include <vector>

class zqnetwake;

// Addresses of a host for a connection. The system's lookup of a name cannot be interrupted and may hang
// for many seconds, so it runs on a thread that nobody joins: a caller that is woken or runs out of time
// stops waiting at once, and the lookup ends in its own time with its result dropped. Numeric addresses
// are read on the caller's thread.
namespace zqnetlookup {

struct address
{
    sockaddr_storage storage{};
    socklen_t length = 0;
};

using resolver = std::function<bool(const std::string &host, int port, std::vector<address> &out)>;

// False when the host is unknown, the time-out passed first or the wake came first.
bool resolve(const std::string &host, int port, int timeoutMs, const zqnetwake *wake, std::vector<address> &out);

// Puts another lookup of names in place of the system's (tests make it hang); an empty one restores it.
void setResolver(resolver lookup);

}  // namespace zqnetlookup
