#pragma once

// One media frame as every part of the system passes it: the device sends it on the wire, the network library
// hands it to its callers, the player takes it in ZQPlayInputNetFrame and a ZQMRFile stores it.
//
// A 40-byte little-endian header, then the payload. Video payloads are Annex-B (start codes before every NAL
// unit, parameter sets in front of every key frame); audio payloads are the codec's own frames (AAC with ADTS).
//
//   0 magic "ZQMF"   4 codec   5 kind   6 header size (u16)   8 sequence (u32)   12 payload length (u32)
//   16 time (i64, microseconds since 1970-01-01 UTC)   24 width (u16)   26 height (u16)
//   28 sample rate (u32)   32 device channel (u16, 0-based)   34 frames a second   35 audio channels
//   36 flags   37..39 zero
//
// A reader takes a header size above 40 and skips what it does not know, so that the header can grow.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zqmedia {

constexpr uint32_t kMagic = 0x464D515A;  // "ZQMF" in byte order
constexpr size_t kHeaderSize = 40;
// Frames above this are refused; a 4K key frame stays well below it.
constexpr uint32_t kMaxPayload = 16u * 1024u * 1024u;

enum FrameKind : uint8_t {
    FrameKey = 1,
    FrameDelta = 2,
    FrameAudio = 3,
};

enum Codec : uint8_t {
    CodecNone = 0,  // audio in the format its talk was started with
    CodecH264 = 1,
    CodecH265 = 2,
    CodecG711A = 10,
    CodecG711U = 11,
    CodecAac = 12,  // ADTS
    CodecG726_16 = 13,
    CodecG726_24 = 14,
    CodecG726_32 = 15,
    CodecG726_40 = 16,
};

enum FrameFlag : uint8_t {
    FlagFisheye = 1,
};

struct FrameHeader
{
    uint8_t kind = 0;
    uint8_t codec = CodecNone;
    uint8_t flags = 0;
    uint32_t sequence = 0;
    uint32_t payloadLength = 0;
    int64_t time = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t sampleRate = 0;
    uint16_t channel = 0;
    uint8_t fps = 0;
    uint8_t audioChannels = 0;

    bool isVideo() const { return kind == FrameKey || kind == FrameDelta; }
    bool isKey() const { return kind == FrameKey; }
    bool isAudio() const { return kind == FrameAudio; }
};

struct Frame
{
    FrameHeader header;
    std::vector<uint8_t> payload;
};

inline bool isVideoCodec(int codec) { return codec == CodecH264 || codec == CodecH265; }
inline bool isAudioCodec(int codec) { return codec >= CodecG711A && codec <= CodecG726_40; }

// Kind and codec agree: a video frame of a video codec, or an audio frame of an audio codec.
inline bool isDecodable(const FrameHeader &h)
{
    return h.isVideo() ? isVideoCodec(h.codec) : h.isAudio() && isAudioCodec(h.codec);
}

namespace detail {
inline void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline void put64(uint8_t *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t get64(const uint8_t *p) { return uint64_t(get32(p)) | (uint64_t(get32(p + 4)) << 32); }
}  // namespace detail

inline void writeHeader(const FrameHeader &h, uint8_t out[kHeaderSize])
{
    using namespace detail;
    std::memset(out, 0, kHeaderSize);
    put32(out, kMagic);
    out[4] = h.codec;
    out[5] = h.kind;
    put16(out + 6, uint16_t(kHeaderSize));
    put32(out + 8, h.sequence);
    put32(out + 12, h.payloadLength);
    put64(out + 16, uint64_t(h.time));
    put16(out + 24, h.width);
    put16(out + 26, h.height);
    put32(out + 28, h.sampleRate);
    put16(out + 32, h.channel);
    out[34] = h.fps;
    out[35] = h.audioChannels;
    out[36] = h.flags;
}

// The bytes begin as a media frame does, sound or not; anything else is no frame (bare Annex-B, for one).
inline bool hasMagic(const uint8_t *data, size_t size)
{
    return data && size >= 4 && detail::get32(data) == kMagic;
}

// The header at the start of the bytes; false when there is none: too few bytes, another magic, a header
// size below 40 or beyond the bytes, or a payload above kMaxPayload. headerSize gets where the payload starts.
inline bool readHeader(const uint8_t *data, size_t size, FrameHeader *h, size_t *headerSize = nullptr)
{
    using namespace detail;
    if (!data || size < kHeaderSize || get32(data) != kMagic)
        return false;
    const size_t length = get16(data + 6);
    if (length < kHeaderSize || length > size)
        return false;
    FrameHeader r;
    r.codec = data[4];
    r.kind = data[5];
    r.sequence = get32(data + 8);
    r.payloadLength = get32(data + 12);
    r.time = int64_t(get64(data + 16));
    r.width = get16(data + 24);
    r.height = get16(data + 26);
    r.sampleRate = get32(data + 28);
    r.channel = get16(data + 32);
    r.fps = data[34];
    r.audioChannels = data[35];
    r.flags = data[36];
    if (r.payloadLength > kMaxPayload)
        return false;
    *h = r;
    if (headerSize)
        *headerSize = length;
    return true;
}

// A whole frame: a header and exactly its payload, nothing missing and nothing after it.
inline bool readFrame(const uint8_t *data, size_t size, FrameHeader *h, const uint8_t **payload)
{
    size_t headerSize = 0;
    FrameHeader r;
    if (!readHeader(data, size, &r, &headerSize) || uint64_t(headerSize) + r.payloadLength != size)
        return false;
    *h = r;
    *payload = data + headerSize;
    return true;
}

// Header and payload in one buffer; the header's payload length is taken from length. Empty when the payload
// is above kMaxPayload, as no reader would take the frame.
inline std::vector<uint8_t> encodeFrame(const FrameHeader &header, const void *payload, size_t length)
{
    if (length > kMaxPayload)
        return std::vector<uint8_t>();
    std::vector<uint8_t> out(kHeaderSize + length);
    FrameHeader h = header;
    h.payloadLength = uint32_t(length);
    writeHeader(h, out.data());
    if (length)
        std::memcpy(out.data() + kHeaderSize, payload, length);
    return out;
}

inline std::vector<uint8_t> encodeFrame(const Frame &frame)
{
    return encodeFrame(frame.header, frame.payload.data(), frame.payload.size());
}

}  // namespace zqmedia
