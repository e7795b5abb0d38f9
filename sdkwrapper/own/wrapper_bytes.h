#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian reads of a record that came from the network library or a device. Every read is bounded by
// the size given: bytes past the end read as zero, as a record received shorter than its layout does.
class wrapper_bytes
{
public:
    wrapper_bytes(const void *data, size_t size);

    uint8_t u8(size_t at) const;
    int8_t s8(size_t at) const { return int8_t(u8(at)); }
    uint16_t u16(size_t at) const;
    uint32_t u32(size_t at) const;
    int32_t s32(size_t at) const { return int32_t(u32(at)); }
    uint64_t u64(size_t at) const;
    // Bits shift to shift + width - 1 of the byte at `at`.
    unsigned bits(size_t at, unsigned shift, unsigned width) const;
    // The text of a fixed field: up to its first NUL and never past the field's end, NUL or not.
    std::string text(size_t at, size_t width) const;
    // True when the first byte of the field is an ASCII letter or digit (bytes of 128 and more never are).
    bool starts_alnum(size_t at) const;

private:
    const uint8_t *m_data;
    size_t m_size;
};

// The text of a fixed field of a library record, up to its first NUL and never past its end.
template <size_t N>
std::string wrapper_field_text(const char (&field)[N])
{
    return wrapper_bytes(field, N).text(0, N);
}
