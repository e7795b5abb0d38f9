#include "zqdevsimlink.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

zqdevsimlink::Read zqdevsimlink::read(zqnp::FrameHeader &h, const uint8_t *&payload, int timeoutMs)
{
    for (;;) {
        const zqnp::DecodeResult r = zqnp::decodeHeader(m_buffer.data() + m_start, m_end - m_start, h);
        if (r == zqnp::DecodeResult::BadMagic || r == zqnp::DecodeResult::TooLarge)
            return Read::Malformed;
        const size_t need = zqnp::kHeaderSize + (r == zqnp::DecodeResult::Ok ? h.payloadLength : 0);
        if (r == zqnp::DecodeResult::Ok && m_end - m_start >= need) {
            payload = m_buffer.data() + m_start + zqnp::kHeaderSize;
            m_start += need;
            return Read::Frame;
        }
        if (m_start > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
            m_end -= m_start;
            m_start = 0;
        }
        if (m_buffer.size() < need + 65536)
            m_buffer.resize(need + 65536);
        if (timeoutMs >= 0) {
            pollfd p{m_fd, POLLIN, 0};
            const int n = ::poll(&p, 1, timeoutMs);
            if (n == 0)
                return Read::Timeout;
            if (n < 0 && errno != EINTR)
                return Read::Closed;
        }
        const ssize_t n = ::recv(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Read::Closed;
        m_end += size_t(n);
    }
}

namespace {

bool writeAll(int fd, iovec *parts, size_t count)
{
    size_t index = 0;
    while (index < count) {
        msghdr message{};
        message.msg_iov = parts + index;
        message.msg_iovlen = count - index;
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size_t sent = size_t(n);
        while (index < count && sent >= parts[index].iov_len) {
            sent -= parts[index].iov_len;
            ++index;
        }
        if (index < count) {
            parts[index].iov_base = static_cast<char *>(parts[index].iov_base) + sent;
            parts[index].iov_len -= sent;
        }
    }
    return true;
}

}  // namespace

bool zqdevsimlink::sendMedia(const zqmedia::FrameHeader &media, const uint8_t *payload, size_t length)
{
    zqmedia::FrameHeader m = media;
    m.payloadLength = uint32_t(length);
    uint8_t mediaHead[zqmedia::kHeaderSize];
    zqmedia::writeHeader(m, mediaHead);
    zqnp::FrameHeader h;
    h.command = zqnp::CmdMedia;
    h.payloadLength = uint32_t(sizeof mediaHead + length);
    uint8_t head[zqnp::kHeaderSize];
    zqnp::encodeHeader(h, head);
    iovec parts[3] = {{head, sizeof head}, {mediaHead, sizeof mediaHead}, {const_cast<uint8_t *>(payload), length}};
    std::lock_guard<std::mutex> lock(m_sendLock);
    return writeAll(m_fd, parts, 3);
}

bool zqdevsimlink::send(uint16_t command, uint16_t flags, uint32_t requestId, int32_t status, const void *payload,
                        size_t length)
{
    zqnp::FrameHeader h;
    h.command = command;
    h.flags = flags;
    h.requestId = requestId;
    h.status = status;
    h.payloadLength = uint32_t(length);
    uint8_t head[zqnp::kHeaderSize];
    zqnp::encodeHeader(h, head);
    iovec parts[2] = {{head, sizeof head}, {const_cast<void *>(payload), length}};
    std::lock_guard<std::mutex> lock(m_sendLock);
    return writeAll(m_fd, parts, 2);
}

bool zqdevsimlink::sendJson(uint16_t command, uint32_t requestId, int32_t status, const std::string &json, bool answer)
{
    return send(command, uint16_t(zqnp::FlagJson | (answer ? zqnp::FlagAnswer : 0)), requestId, status, json.data(),
                json.size());
}

bool zqdevsimlink::sendRaw(const void *data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_sendLock);
    const char *p = static_cast<const char *>(data);
    while (length > 0) {
        const ssize_t n = ::send(m_fd, p, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        length -= size_t(n);
    }
    return true;
}

void zqdevsimlink::shutdown()
{
    ::shutdown(m_fd, SHUT_RDWR);
}

std::vector<uint8_t> zqdevsimlink::takePending()
{
    std::vector<uint8_t> out(m_buffer.begin() + long(m_start), m_buffer.begin() + long(m_end));
    m_start = m_end = 0;
    return out;
}
