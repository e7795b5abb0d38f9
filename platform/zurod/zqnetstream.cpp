#include "zqnetstream.h"

#include "zqnetconnection.h"
#include "zqnetsocket.h"
#include "zqnetutil.h"
#include "zqnetwake.h"

namespace {
constexpr int kOpenTimeoutMs = 10000;
constexpr int kRetryMs = 1000;
}  // namespace

zqnetstream::zqnetstream(std::shared_ptr<zqnetconnection> connection, const char *threadName, bool reconnect)
    : m_connection(std::move(connection)),
      m_threadName(threadName),
      m_reconnect(reconnect),
      m_stopWake(std::make_shared<zqnetwake>())
{
}

zqnetstream::~zqnetstream() = default;

void zqnetstream::begin()
{
    auto self = shared_from_this();
    m_thread = std::thread([self] { self->threadMain(); });
}

void zqnetstream::stop()
{
    m_gate.close();
    m_stopping = true;
    m_stopWake->wake();
    {
        std::lock_guard<std::mutex> lock(m_lock);
    }
    m_wake.notify_all();
    m_connection->wakeWaiters();
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        if (m_socket)
            m_socket->shutdownBoth();
    }
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void zqnetstream::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
    }
    m_wake.notify_all();
}

bool zqnetstream::send(uint16_t command, int32_t status, const void *payload, size_t length, bool json)
{
    std::shared_ptr<zqnetsocket> socket;
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        socket = m_socket;
    }
    if (!socket)
        return false;
    zqnp::FrameHeader h;
    h.command = command;
    h.status = status;
    h.flags = json ? zqnp::FlagJson : 0;
    return socket->sendFrame(h, payload, length);
}

void zqnetstream::threadMain()
{
    zqnetutil::nameThread(m_threadName);
    bool retry = false;
    do {
        retry = false;
        runOnce(retry);
        {
            std::lock_guard<std::mutex> lock(m_socketLock);
            m_socket.reset();
        }
        if (retry && !m_stopping) {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait_for(lock, std::chrono::milliseconds(kRetryMs), [&] { return bool(m_stopping); });
        }
    } while (retry && !m_stopping);
}

bool zqnetstream::runOnce(bool &retry)
{
    zqnetconnection::attachment a = m_connection->attachInfo();
    if (a.online && !a.media) {
        // Devices logged in by the HTTP form carry no streams of the own protocol.
        onRefused(zqnp::StatusNotSupported);
        return false;
    }
    if (!a.online) {
        if (!m_reconnect) {
            onRefused(zqnp::StatusFailed);
            return false;
        }
        // Waits for the device connection to come back.
        if (!m_connection->waitOnline(a.online ? a.generation : 0, m_stopping, 24 * 3600 * 1000, a)) {
            retry = !m_stopping;
            return false;
        }
        if (!a.media) {
            onRefused(zqnp::StatusNotSupported);
            return false;
        }
    }
    onOpening();
    std::shared_ptr<zqnetsocket> socket(zqnetdialer::dial(a.target, kOpenTimeoutMs, nullptr, m_stopWake));
    bool attached = socket && zqnetdialer::attach(*socket, a.session, a.sessionKey, kOpenTimeoutMs);
    if (attached) {
        std::lock_guard<std::mutex> lock(m_socketLock);
        if (m_stopping)
            return false;
        m_socket = socket;
    }
    zqnp::FrameHeader h;
    std::vector<uint8_t> answer;
    if (!attached || m_stopping ||
        !zqnetdialer::exchange(*socket, openCommand(), openRequest(), h, answer, kOpenTimeoutMs)) {
        if (m_stopping)
            return false;
        if (m_reconnect) {
            onEnded(End::Lost);
            retry = true;
        } else {
            onRefused(zqnp::StatusFailed);
        }
        return false;
    }
    if (h.status != zqnp::StatusOk) {
        onRefused(h.status);
        return false;
    }
    onOpened(std::string(answer.begin(), answer.end()));

    for (;;) {
        if (m_stopping)
            return false;
        if (!onTurn()) {
            onEnded(End::Device);
            return false;
        }
        const uint8_t *payload = nullptr;
        const zqnetsocket::Read r = socket->readFrame(h, payload, readTimeoutMs());
        if (m_stopping)
            return false;
        if (r == zqnetsocket::Read::Timeout)
            continue;
        if (r != zqnetsocket::Read::Frame) {
            onEnded(End::Lost);
            retry = m_reconnect;
            return false;
        }
        if (h.command == zqnp::CmdStreamEnd) {
            onEnded(End::Device);
            return true;
        }
        if (!onFrame(h, payload)) {
            if (!m_stopping)
                onEnded(End::Device);
            return true;
        }
    }
}
