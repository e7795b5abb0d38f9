#pragma once

#include "zqnetproto.h"
#include "zqnetwake.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One TCP (or UDP) socket of the library: whole-buffer sends under a lock, so that several threads may send
// on one connection, and buffered frame reading for one reader thread.
class zqnetsocket
{
public:
    enum class Read { Frame, Closed, Timeout, Malformed };

    // Waits of a socket with a wake end when it is woken, as if the peer had closed.
    explicit zqnetsocket(int fd, std::shared_ptr<const zqnetwake> wake = nullptr);
    ~zqnetsocket();
    zqnetsocket(const zqnetsocket &) = delete;
    zqnetsocket &operator=(const zqnetsocket &) = delete;

    // Connects to a host name or address; null on failure, after the time-out (for the lookup and again for
    // each address) or once woken. The socket keeps the wake.
    static std::unique_ptr<zqnetsocket> connectTo(const std::string &host, int port, int timeoutMs,
                                                  std::shared_ptr<const zqnetwake> wake = nullptr);

    int fd() const { return m_fd; }
    bool sendAll(const void *data, size_t length);
    bool sendFrame(zqnp::FrameHeader header, const void *payload, size_t length);
    bool sendJson(uint16_t command, uint16_t flags, uint32_t requestId, int32_t status, const std::string &json);

    // Reads the next frame; the payload stays valid until the next read. A negative time-out waits forever.
    Read readFrame(zqnp::FrameHeader &header, const uint8_t *&payload, int timeoutMs);
    // Bytes already read beyond the frames handed out (a forwarder answer can be followed by device bytes).
    size_t pendingBytes() const { return m_end - m_start; }
    // Raw read for connections that carry plain bytes; returns bytes read, 0 closed, -1 time-out or error.
    long readSome(void *buffer, size_t size, int timeoutMs);
    bool waitReadable(int timeoutMs) const;
    // Waits for poll events on the socket, or for its wake.
    zqnetwake::Wait waitFor(short events, int timeoutMs) const;

    // Wakes a thread blocked in a read or send on this socket; the socket stays open until destroyed.
    void shutdownBoth();

private:
    bool fill(int timeoutMs, Read &why);

    int m_fd = -1;
    std::shared_ptr<const zqnetwake> m_wake;
    std::mutex m_sendLock;
    std::vector<uint8_t> m_buffer;
    size_t m_start = 0;
    size_t m_end = 0;
};
