#pragma once

// What the network library's tests share: virtual devices in the test process and recorders of what the
// library calls back with.

#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqnet.h"
#include "zqnetlookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Small pictures keep the encoder's share of a test run low.
inline zqdevsimdeviceconfig zqTestDevice(const std::string &kind = "recorder", int channels = 4)
{
    zqdevsimdeviceconfig d;
    d.kind = kind;
    d.name = "Test " + kind;
    d.channels = channels;
    d.mainWidth = 160;
    d.mainHeight = 96;
    d.subWidth = 96;
    d.subHeight = 64;
    d.fps = 25;
    d.recordFps = 5;
    d.loopSeconds = 1;
    d.recordDays = 2;
    d.recordFileMinutes = 1;
    zqdevsimuser admin;
    admin.name = "admin";
    admin.password = "admin123";
    d.users = {admin};
    return d;
}

// Everything one callback reported, in order, under one lock.
template <class T>
class zqRecorder
{
public:
    void add(const T &item)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_items.push_back(item);
        }
        m_changed.notify_all();
    }

    std::vector<T> items() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_items;
    }

    size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_items.size();
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_items.clear();
    }

    // Waits until the predicate holds for the items so far.
    bool waitFor(const std::function<bool(const std::vector<T> &)> &predicate, int timeoutMs = 10000) const
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return predicate(m_items); });
    }

    bool waitForCount(size_t count, int timeoutMs = 60000) const
    {
        return waitFor([count](const std::vector<T> &v) { return v.size() >= count; }, timeoutMs);
    }

    bool waitForItem(const T &item, int timeoutMs = 10000) const
    {
        return waitFor([&](const std::vector<T> &v) { return std::find(v.begin(), v.end(), item) != v.end(); },
                       timeoutMs);
    }

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<T> m_items;
};

struct zqMessage
{
    int number = 0;
    std::string data;
    bool operator==(const zqMessage &o) const { return number == o.number && data == o.data; }
};

// One connection to a virtual device with its callbacks recorded.
class zqTestConnection
{
public:
    zqRecorder<int> statuses;
    zqRecorder<zqMessage> messages;
    zqRecorder<std::string> deviceInfoTexts;
    std::atomic<ZQNET_HANDLE> handle{0};
    std::atomic<int> earlyCallbacks{0};  // callbacks that came before the start call's handle was stored
    std::function<void(int code)> onStatus;
    zqRecorder<std::pair<int, std::string>> statusTexts;  // codes that came with a text

    static int statusCallback(int code, void *payload, void *user)
    {
        auto *self = static_cast<zqTestConnection *>(user);
        if (self->handle == 0)
            ++self->earlyCallbacks;
        const bool modeRecord = code == 121 || code == 122 || code == 127 || code == 156 || code == 157;
        if (payload && !modeRecord)
            self->statusTexts.add({code, static_cast<const char *>(payload)});
        self->statuses.add(code);
        if (self->onStatus)
            self->onStatus(code);
        return 0;
    }
    static int loginInfoCallback(int code, const char *deviceInfo, const char *, void *user)
    {
        auto *self = static_cast<zqTestConnection *>(user);
        if (self->handle == 0)
            ++self->earlyCallbacks;
        self->deviceInfoTexts.add(deviceInfo ? deviceInfo : "");
        self->statuses.add(code);
        if (self->onStatus)
            self->onStatus(code);
        return 0;
    }
    static int messageCallback(int message, const char *data, unsigned length, void *user)
    {
        auto *self = static_cast<zqTestConnection *>(user);
        self->messages.add(zqMessage{message & 0xFFFF, std::string(data, length)});
        return 0;
    }

    ZQNET_HANDLE start(const std::string &address, int port, const std::string &user, const std::string &password,
                       int protocolFlags = ZQNET_PROTOCOL_MEDIA, int p2pType = 0, bool autoReconnect = true)
    {
        ZQNET_CONNECT_REQUEST r;
        std::memset(&r, 0, sizeof r);
        r.address = address.c_str();
        r.port = port;
        r.user = user.c_str();
        r.password = password.c_str();
        r.userValue = this;
        r.autoReconnect = autoReconnect ? 1 : 0;
        r.keepAlive = 1;
        r.messageCallback = messageCallback;
        r.loginInfoCallback = loginInfoCallback;
        r.statusCallback = statusCallback;
        r.protocolFlags = uint8_t(protocolFlags);
        r.p2pType = p2pType;
        handle = ZQNetConnectionStartV1(&r);
        return handle;
    }

    bool waitStatus(int code, int timeoutMs = 15000) const { return statuses.waitForItem(code, timeoutMs); }

    void stop()
    {
        ZQNET_HANDLE h = handle.exchange(0);
        ZQNetConnectionStop(&h);
    }

    ~zqTestConnection() { stop(); }
};

// Frames of a live or recorded stream as a callback saw them.
struct zqFrame
{
    uint32_t sequence = 0;
    uint64_t timeUs = 0;
    int channel = -1;
    int codec = 0;
    int type = 0;
    size_t length = 0;
    bool operator==(const zqFrame &o) const { return sequence == o.sequence && timeUs == o.timeUs; }
};

// Yesterday as "yyyy-MM-dd", UTC as the virtual devices keep their recordings.
inline std::string zqYesterday()
{
    const time_t t = time(nullptr) - 86400;
    tm parts{};
    gmtime_r(&t, &parts);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return text;
}

inline bool zqWaitUntil(const std::function<bool()> &predicate, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline sockaddr_in zqLocalAddress(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A listening socket on a free port of 127.0.0.1 (its number into port); -1 when none could be made.
inline int zqListenLocal(int backlog, int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = zqLocalAddress(0);
    socklen_t length = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// A port on 127.0.0.1 behind which nobody answers, like a device that has gone away or hangs: either no
// handshake completes (the listener's queue is full and nobody accepts, so the kernel drops every further
// handshake), or connections open and the peer never says a word. port() is 0 when the queue would not fill.
class zqDeadPeer
{
public:
    enum Kind { NoHandshake, Silent };

    explicit zqDeadPeer(Kind kind)
    {
        int port = 0;
        m_listener = zqListenLocal(kind == Silent ? 64 : 0, port);
        if (m_listener < 0)
            return;
        if (kind == Silent) {
            m_port = port;
            return;
        }
        const sockaddr_in a = zqLocalAddress(port);
        for (int i = 0; i < 8; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            m_fillers.push_back(fd);
            ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a);
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 200) == 0) {
                m_port = port;
                return;
            }
        }
    }
    ~zqDeadPeer()
    {
        for (int fd : m_fillers)
            ::close(fd);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    zqDeadPeer(const zqDeadPeer &) = delete;
    zqDeadPeer &operator=(const zqDeadPeer &) = delete;

    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

// Name lookups of the library as a test decides them: a name leads to a port on 127.0.0.1 whatever port was
// asked for, or its lookup hangs until release() (or, at the latest, kHangMs). Other names are unknown.
class zqTestNames
{
public:
    static constexpr int kHangMs = 8000;

    zqTestNames() : m_state(std::make_shared<state>())
    {
        std::shared_ptr<state> s = m_state;
        zqnetlookup::setResolver([s](const std::string &host, int, std::vector<zqnetlookup::address> &out) {
            std::unique_lock<std::mutex> lock(s->lock);
            ++s->started;
            ++s->inside;
            s->changed.notify_all();
            if (s->hanging.count(host))
                s->changed.wait_for(lock, std::chrono::milliseconds(kHangMs), [&] { return s->released; });
            const auto it = s->ports.find(host);
            const bool found = !s->hanging.count(host) && it != s->ports.end();
            if (found) {
                zqnetlookup::address a;
                const sockaddr_in local = zqLocalAddress(it->second);
                std::memcpy(&a.storage, &local, sizeof local);
                a.length = sizeof local;
                out.push_back(a);
            }
            --s->inside;
            s->changed.notify_all();
            return found;
        });
    }
    // Lets hanging lookups end and waits until they have left, so that none outlives the test.
    ~zqTestNames()
    {
        release();
        waitIdle();
        zqnetlookup::setResolver(nullptr);
    }
    zqTestNames(const zqTestNames &) = delete;
    zqTestNames &operator=(const zqTestNames &) = delete;

    void lead(const std::string &name, int port)
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->hanging.erase(name);
        m_state->ports[name] = port;
    }
    void hang(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->hanging.insert(name);
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_state->lock);
            m_state->released = true;
        }
        m_state->changed.notify_all();
    }
    // Waits until the given number of lookups has begun.
    bool waitStarted(int count, int timeoutMs = 10000) const
    {
        std::unique_lock<std::mutex> lock(m_state->lock);
        return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                         [&] { return m_state->started >= count; });
    }
    // Waits until no lookup is under way.
    bool waitIdle(int timeoutMs = kHangMs) const
    {
        std::unique_lock<std::mutex> lock(m_state->lock);
        return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                         [&] { return m_state->inside == 0; });
    }

private:
    struct state
    {
        std::mutex lock;
        std::condition_variable changed;
        std::map<std::string, int> ports;
        std::set<std::string> hanging;
        bool released = false;
        int started = 0;
        int inside = 0;
    };
    std::shared_ptr<state> m_state;
};
