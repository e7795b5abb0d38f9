#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One media frame as the network library hands it to the player and as a ZQMRFile stores it:
// a 32-byte little-endian header, then the payload (H.264/H.265 in Annex-B form, or audio).
namespace zqplay {

constexpr uint32_t kFrameMagic = 0x4D46515A; // "ZQFM"
constexpr int kFrameHeaderSize = 32;
// Frames above this are refused; a 4K key frame stays well below it.
constexpr uint32_t kMaxFramePayload = 16u * 1024u * 1024u;

enum FrameKind : uint8_t { FrameVideoKey = 1, FrameVideoDelta = 2, FrameAudio = 3 };

enum Codec : uint8_t {
    CodecNone = 0,
    CodecH264 = 1,
    CodecH265 = 2,
    CodecG711A = 10,
    CodecG711U = 11,
    CodecAac = 12, // ADTS
    CodecG726_16 = 13,
    CodecG726_24 = 14,
    CodecG726_32 = 15,
    CodecG726_40 = 16
};

enum FrameFlags : uint8_t { FrameFisheye = 1 };

// Layout: 0 magic, 4 kind, 5 codec, 6 flags, 7 header size, 8 time (int64, microseconds since 1970 UTC),
// 16 payload length, 20 width, 22 height (video), 24 sample rate (audio), 28 channels, 29 reserved,
// 30 reserved (16-bit); in a ZQMRFile bytes 28..31 of a video frame and 30..31 of an audio frame are
// unused and the CRC32 of the stored payload sits in the file's record instead.
struct FrameHeader {
    uint8_t kind = 0;
    uint8_t codec = 0;
    uint8_t flags = 0;
    int64_t time = 0;
    uint32_t payloadLength = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t sampleRate = 0;
    uint8_t channels = 0;

    bool isVideo() const { return kind == FrameVideoKey || kind == FrameVideoDelta; }
    bool isKey() const { return kind == FrameVideoKey; }
};

struct Frame {
    FrameHeader header;
    std::vector<uint8_t> payload;
};

void writeFrameHeader(const FrameHeader &header, uint8_t out[kFrameHeaderSize]);
// False when the bytes hold no valid header (wrong magic, kind or codec, or an oversize payload).
bool readFrameHeader(const uint8_t *data, size_t length, FrameHeader *header);
// Header and payload in one buffer, as the network library delivers it.
std::vector<uint8_t> encodeFrame(const FrameHeader &header, const uint8_t *payload, size_t length);

// Parses a buffer given to ZQPlayInputNetFrame: a framed buffer, or a bare Annex-B unit whose
// codec and key flag are read from its NAL units. False when neither.
bool parseNetFrame(const uint8_t *data, size_t length, Frame *frame);

bool isVideoCodec(int codec);
bool isAudioCodec(int codec);

} // namespace zqplay
