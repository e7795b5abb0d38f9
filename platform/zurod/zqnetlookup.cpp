#include "zqnetlookup.h"

#include "zqnetutil.h"
#include "zqnetwake.h"

#include <netdb.h>
#include <poll.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

bool systemLookup(const std::string &host, int port, int flags, std::vector<zqnetlookup::address> &out)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo *list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list)
        return false;
    for (addrinfo *a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        zqnetlookup::address entry;
        std::memcpy(&entry.storage, a->ai_addr, a->ai_addrlen);
        entry.length = a->ai_addrlen;
        out.push_back(entry);
    }
    ::freeaddrinfo(list);
    return !out.empty();
}

struct replacement
{
    std::mutex lock;
    zqnetlookup::resolver lookup;
};

replacement &replaced()
{
    // Kept until the process ends: a lookup thread may outlive the statics.
    static replacement *r = new replacement;
    return *r;
}

// What a lookup thread and its caller share; whichever lets go last frees it.
struct pending
{
    zqnetwake finished;
    std::mutex lock;
    bool ok = false;
    std::vector<zqnetlookup::address> found;
};

}  // namespace

namespace zqnetlookup {

bool resolve(const std::string &host, int port, int timeoutMs, const zqnetwake *wake, std::vector<address> &out)
{
    out.clear();
    if (host.empty())
        return false;
    if (systemLookup(host, port, AI_NUMERICHOST, out))
        return true;
    resolver lookup;
    {
        replacement &r = replaced();
        std::lock_guard<std::mutex> guard(r.lock);
        lookup = r.lookup;
    }
    if (!lookup)
        lookup = [](const std::string &h, int p, std::vector<address> &o) { return systemLookup(h, p, 0, o); };
    auto job = std::make_shared<pending>();
    try {
        std::thread([job, lookup, host, port] {
            zqnetutil::nameThread("lookup");
            std::vector<address> found;
            const bool ok = lookup(host, port, found);
            {
                std::lock_guard<std::mutex> guard(job->lock);
                job->ok = ok;
                job->found = std::move(found);
            }
            job->finished.wake();
        }).detach();
    } catch (const std::system_error &) {
        return false;
    }
    if (zqnetwake::waitFor(job->finished.fd(), POLLIN, timeoutMs, wake) != zqnetwake::Wait::Ready)
        return false;
    std::lock_guard<std::mutex> guard(job->lock);
    out = job->found;
    return job->ok;
}

void setResolver(resolver lookup)
{
    replacement &r = replaced();
    std::lock_guard<std::mutex> guard(r.lock);
    r.lookup = std::move(lookup);
}

}  // namespace zqnetlookup
