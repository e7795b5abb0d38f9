#include "wrapper_bytes.h"

#include <algorithm>
#include <cstring>

wrapper_bytes::wrapper_bytes(const void *data, size_t size)
    : m_data(static_cast<const uint8_t *>(data)), m_size(data ? size : 0)
{
}

uint8_t wrapper_bytes::u8(size_t at) const
{
    return at < m_size ? m_data[at] : 0;
}

uint16_t wrapper_bytes::u16(size_t at) const
{
    return uint16_t(u8(at) | u8(at + 1) << 8);
}

uint32_t wrapper_bytes::u32(size_t at) const
{
    return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16;
}

uint64_t wrapper_bytes::u64(size_t at) const
{
    return uint64_t(u32(at)) | uint64_t(u32(at + 4)) << 32;
}

unsigned wrapper_bytes::bits(size_t at, unsigned shift, unsigned width) const
{
    return (unsigned(u8(at)) >> shift) & ((1u << width) - 1u);
}

std::string wrapper_bytes::text(size_t at, size_t width) const
{
    if (at >= m_size)
        return std::string();
    const size_t available = std::min(width, m_size - at);
    const void *nul = std::memchr(m_data + at, 0, available);
    const size_t length = nul ? size_t(static_cast<const uint8_t *>(nul) - (m_data + at)) : available;
    return std::string(reinterpret_cast<const char *>(m_data + at), length);
}

bool wrapper_bytes::starts_alnum(size_t at) const
{
    const uint8_t c = u8(at);
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
