#pragma once

#include "zqnetproto.h"

#include <mutex>
#include <string>
#include <vector>

// Frames of the device protocol over one accepted connection: one reader, any number of senders.
class zqdevsimlink
{
public:
    explicit zqdevsimlink(int fd) : m_fd(fd) {}

    enum class Read { Frame, Closed, Timeout, Malformed };
    // The payload stays valid until the next read. A negative time-out waits forever.
    Read read(zqnp::FrameHeader &header, const uint8_t *&payload, int timeoutMs);

    bool send(uint16_t command, uint16_t flags, uint32_t requestId, int32_t status, const void *payload,
              size_t length);
    bool sendJson(uint16_t command, uint32_t requestId, int32_t status, const std::string &json, bool answer = true);
    bool sendRaw(const void *data, size_t length);
    // A media frame without copying its payload: frame header, media header and payload in one write.
    bool sendMedia(const zqmedia::FrameHeader &media, const uint8_t *payload, size_t length);
    void shutdown();
    // Bytes read past the frames handed out so far.
    std::vector<uint8_t> takePending();
    int fd() const { return m_fd; }

private:
    int m_fd;
    std::mutex m_sendLock;
    std::vector<uint8_t> m_buffer;
    size_t m_start = 0;
    size_t m_end = 0;
};
