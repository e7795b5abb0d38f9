#include "zqnetsocket.h"

#include "zqnetlookup.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr size_t kReadChunk = 256 * 1024;

int connectOne(const sockaddr *address, socklen_t length, int timeoutMs, const zqnetwake *wake)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int r = ::connect(fd, address, length);
    // Non-blocking, so that a stop need not wait for a peer that never answers the handshake.
    if (r != 0 && errno == EINPROGRESS &&
        zqnetwake::waitFor(fd, POLLOUT, timeoutMs, wake) == zqnetwake::Wait::Ready) {
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
        r = error == 0 ? 0 : -1;
    }
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

zqnetsocket::zqnetsocket(int fd, std::shared_ptr<const zqnetwake> wake) : m_fd(fd), m_wake(std::move(wake)) {}

zqnetsocket::~zqnetsocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<zqnetsocket> zqnetsocket::connectTo(const std::string &host, int port, int timeoutMs,
                                                    std::shared_ptr<const zqnetwake> wake)
{
    if (host.empty() || port <= 0 || port > 65535)
        return nullptr;
    std::vector<zqnetlookup::address> addresses;
    if (!zqnetlookup::resolve(host, port, timeoutMs, wake.get(), addresses))
        return nullptr;
    int fd = -1;
    for (const zqnetlookup::address &a : addresses) {
        if (fd >= 0 || (wake && wake->woken()))
            break;
        fd = connectOne(reinterpret_cast<const sockaddr *>(&a.storage), a.length, timeoutMs, wake.get());
    }
    if (fd < 0)
        return nullptr;
    return std::make_unique<zqnetsocket>(fd, std::move(wake));
}

bool zqnetsocket::sendAll(const void *data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_sendLock);
    const char *p = static_cast<const char *>(data);
    while (length > 0) {
        const ssize_t n = ::send(m_fd, p, length, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        length -= size_t(n);
    }
    return true;
}

bool zqnetsocket::sendFrame(zqnp::FrameHeader header, const void *payload, size_t length)
{
    header.payloadLength = uint32_t(length);
    uint8_t head[zqnp::kHeaderSize];
    zqnp::encodeHeader(header, head);
    iovec parts[2] = {{head, sizeof head}, {const_cast<void *>(payload), length}};
    std::lock_guard<std::mutex> lock(m_sendLock);
    size_t index = 0;
    while (index < 2) {
        msghdr message{};
        message.msg_iov = parts + index;
        message.msg_iovlen = 2 - index;
        const ssize_t n = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size_t sent = size_t(n);
        while (index < 2 && sent >= parts[index].iov_len) {
            sent -= parts[index].iov_len;
            ++index;
        }
        if (index < 2) {
            parts[index].iov_base = static_cast<char *>(parts[index].iov_base) + sent;
            parts[index].iov_len -= sent;
        }
    }
    return true;
}

bool zqnetsocket::sendJson(uint16_t command, uint16_t flags, uint32_t requestId, int32_t status, const std::string &json)
{
    zqnp::FrameHeader h;
    h.command = command;
    h.flags = uint16_t(flags | zqnp::FlagJson);
    h.requestId = requestId;
    h.status = status;
    return sendFrame(h, json.data(), json.size());
}

zqnetwake::Wait zqnetsocket::waitFor(short events, int timeoutMs) const
{
    return zqnetwake::waitFor(m_fd, events, timeoutMs, m_wake.get());
}

bool zqnetsocket::waitReadable(int timeoutMs) const
{
    return waitFor(POLLIN, timeoutMs) == zqnetwake::Wait::Ready;
}

bool zqnetsocket::fill(int timeoutMs, Read &why)
{
    if (m_start > 0 && m_start == m_end)
        m_start = m_end = 0;
    if (m_buffer.size() - m_end < kReadChunk / 4) {
        // Move what is left to the front before growing.
        if (m_start > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
            m_end -= m_start;
            m_start = 0;
        }
        if (m_buffer.size() - m_end < kReadChunk / 4)
            m_buffer.resize(m_buffer.size() + kReadChunk);
    }
    const zqnetwake::Wait w = waitFor(POLLIN, timeoutMs);
    if (w != zqnetwake::Wait::Ready) {
        why = w == zqnetwake::Wait::Woken ? Read::Closed : Read::Timeout;
        return false;
    }
    for (;;) {
        const ssize_t n = ::recv(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end, 0);
        if (n > 0) {
            m_end += size_t(n);
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        why = Read::Closed;
        return false;
    }
}

zqnetsocket::Read zqnetsocket::readFrame(zqnp::FrameHeader &header, const uint8_t *&payload, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        const zqnp::DecodeResult r = zqnp::decodeHeader(m_buffer.data() + m_start, m_end - m_start, header);
        if (r == zqnp::DecodeResult::BadMagic || r == zqnp::DecodeResult::TooLarge)
            return Read::Malformed;
        if (r == zqnp::DecodeResult::Ok && m_end - m_start >= zqnp::kHeaderSize + header.payloadLength) {
            payload = m_buffer.data() + m_start + zqnp::kHeaderSize;
            m_start += zqnp::kHeaderSize + header.payloadLength;
            return Read::Frame;
        }
        if (r == zqnp::DecodeResult::Ok) {
            // Make room for the whole frame at once.
            const size_t need = zqnp::kHeaderSize + header.payloadLength;
            if (m_buffer.size() - m_start < need + kReadChunk / 4) {
                std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
                m_end -= m_start;
                m_start = 0;
                if (m_buffer.size() < need + kReadChunk / 4)
                    m_buffer.resize(need + kReadChunk);
            }
        }
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = int(left.count() < 0 ? 0 : left.count());
        }
        Read why = Read::Closed;
        if (!fill(wait, why))
            return why;
    }
}

long zqnetsocket::readSome(void *buffer, size_t size, int timeoutMs)
{
    if (m_end > m_start) {
        const size_t n = std::min(size, m_end - m_start);
        std::memcpy(buffer, m_buffer.data() + m_start, n);
        m_start += n;
        return long(n);
    }
    const zqnetwake::Wait w = waitFor(POLLIN, timeoutMs);
    if (w != zqnetwake::Wait::Ready)
        return w == zqnetwake::Wait::Woken ? 0 : -1;
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? 0 : long(n);
    }
}

void zqnetsocket::shutdownBoth()
{
    ::shutdown(m_fd, SHUT_RDWR);
}
