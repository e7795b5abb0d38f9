#include "zqnetp2p.h"

#include "zqnetdialer.h"
#include "zqnetutil.h"
#include "zqnetwake.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kPingTimeoutMs = 3000;

struct p2pState
{
    std::mutex lock;
    // Held while a notice is delivered, so that a new registration waits for it; recursive because the
    // receiver may register again from inside the notice.
    std::recursive_mutex delivery;
    std::condition_variable idle;
    ZQNetP2PProcessCallback callback = nullptr;
    void *user = nullptr;
    std::string lastNotice;
    int checks = 0;  // notice threads running
    int generation = 0;
    // Cuts the checks short when the library is released, so that the release need not wait for servers.
    std::shared_ptr<zqnetwake> release;
};

p2pState &state()
{
    static p2pState *s = new p2pState;
    return *s;
}

void notify(const std::string &notice)
{
    p2pState &s = state();
    std::lock_guard<std::recursive_mutex> delivering(s.delivery);
    ZQNetP2PProcessCallback callback;
    void *user;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        s.lastNotice = notice;
        callback = s.callback;
        user = s.user;
    }
    if (callback)
        callback(notice.c_str(), user);
}

void startCheck()
{
    p2pState &s = state();
    int generation;
    std::shared_ptr<zqnetwake> release;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        ++s.checks;
        generation = ++s.generation;
        if (!s.release)
            s.release = std::make_shared<zqnetwake>();
        release = s.release;
    }
    std::thread([generation, release] {
        zqnetutil::nameThread("p2p");
        const bool reached = zqnetdialer::pingForwarder(kPingTimeoutMs, release);
        p2pState &st = state();
        bool current;
        {
            std::lock_guard<std::mutex> lock(st.lock);
            current = generation == st.generation;
        }
        if (current)
            notify(reached ? "p2p server connect success" : "p2p server connect failed");
        std::lock_guard<std::mutex> lock(st.lock);
        --st.checks;
        st.idle.notify_all();
    }).detach();
}

std::string fieldText(const char *field, size_t width)
{
    return zqnetutil::fieldText(field, width);
}

}  // namespace

int zqnetp2p::init(const ZQNET_P2P_SERVER_INFO &info)
{
    const std::string mainHost = fieldText(info.mainServerAddr, sizeof info.mainServerAddr);
    const std::string subHost = fieldText(info.subServerAddr, sizeof info.subServerAddr);
    const int mainPort = info.mainServerPort;
    const int subPort = info.subServerPort;
    if (mainHost.empty() || mainPort <= 0 || mainPort > 65535) {
        zqnetdialer::setForwarders(std::string(), 0, std::string(), 0);
        return 0;
    }
    zqnetdialer::setForwarders(mainHost, mainPort, subPort > 0 && subPort < 65536 ? subHost : std::string(), subPort);
    startCheck();
    return 0;
}

int zqnetp2p::registerCallback(ZQNetP2PProcessCallback callback, void *user)
{
    p2pState &s = state();
    std::string last;
    {
        std::lock_guard<std::recursive_mutex> delivering(s.delivery);
        std::lock_guard<std::mutex> lock(s.lock);
        s.callback = callback;
        s.user = user;
        last = s.lastNotice;
    }
    // A late receiver still learns how the servers stand, on a thread of the library.
    if (callback && !last.empty()) {
        {
            std::lock_guard<std::mutex> lock(s.lock);
            ++s.checks;
        }
        std::thread([last] {
            zqnetutil::nameThread("p2p");
            notify(last);
            p2pState &st = state();
            std::lock_guard<std::mutex> lock(st.lock);
            --st.checks;
            st.idle.notify_all();
        }).detach();
    }
    return 0;
}

void zqnetp2p::shutdown()
{
    p2pState &s = state();
    {
        std::unique_lock<std::mutex> lock(s.lock);
        if (s.release)
            s.release->wake();
        s.release.reset();
        // A check cut short has nothing true to tell.
        ++s.generation;
        s.idle.wait(lock, [&] { return s.checks == 0; });
    }
    std::lock_guard<std::recursive_mutex> delivering(s.delivery);
    std::lock_guard<std::mutex> lock(s.lock);
    s.callback = nullptr;
    s.user = nullptr;
}
