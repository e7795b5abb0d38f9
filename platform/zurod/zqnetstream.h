#pragma once

#include "zqnetgate.h"
#include "zqnetproto.h"
#include "zqnetregistry.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class zqnetconnection;
class zqnetsocket;
class zqnetwake;

// A session on a connection of its own, attached to a logged-in device connection: live or recorded
// stream, search, download, talk, upgrade, AI reports. Its thread opens the connection, reads the device's
// frames and calls the owner back through the session's gate.
class zqnetstream : public zqnetobject, public std::enable_shared_from_this<zqnetstream>
{
public:
    zqnetstream(std::shared_ptr<zqnetconnection> connection, const char *threadName, bool reconnect);
    ~zqnetstream() override;

    void begin();
    void stop() override;

protected:
    enum class End { Device, Lost, Refused };

    virtual uint16_t openCommand() const = 0;
    virtual std::string openRequest() = 0;
    virtual void onOpening() {}
    // The device accepted; answer is its JSON answer (may be empty).
    virtual void onOpened(const std::string &answer) { (void)answer; }
    virtual void onRefused(int status) = 0;
    // A frame of the device; false ends the session's connection.
    virtual bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) = 0;
    virtual void onEnded(End how) = 0;
    // Called while the device says nothing for a while, and after every frame: a session that sends (upgrade)
    // sends from here. False ends the session's connection.
    virtual bool onTurn() { return true; }
    virtual int readTimeoutMs() const { return 1000; }

    // Calls the owner unless the session has been stopped.
    template <class F>
    bool deliver(F &&callback)
    {
        return m_gate.run(callback);
    }
    bool send(uint16_t command, int32_t status, const void *payload, size_t length, bool json);
    bool stopping() const { return m_stopping; }
    // Waits on m_wake until the predicate holds or the session stops; false when stopping.
    template <class P>
    bool waitUntil(P predicate)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_wake.wait(lock, [&] { return m_stopping || predicate(); });
        return !m_stopping;
    }
    void wake();

    std::shared_ptr<zqnetconnection> m_connection;
    std::mutex m_lock;
    std::condition_variable m_wake;

private:
    void threadMain();
    bool runOnce(bool &retry);

    const char *m_threadName;
    const bool m_reconnect;
    std::atomic<bool> m_stopping{false};
    // Ends the session's dial and its first exchange, before the socket is known to stop().
    std::shared_ptr<zqnetwake> m_stopWake;
    std::mutex m_socketLock;
    std::shared_ptr<zqnetsocket> m_socket;
    zqnetgate m_gate;
    std::thread m_thread;
};
