#include "zqplayframe.h"

#include <cstring>

namespace zqplay {

namespace {

void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void put64(uint8_t *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t get64(const uint8_t *p) { return uint64_t(get32(p)) | (uint64_t(get32(p + 4)) << 32); }

// Walks the NAL units of an Annex-B buffer; returns the offset of the first unit's header byte.
size_t nextNal(const uint8_t *data, size_t length, size_t from)
{
    for (size_t i = from; i + 3 <= length; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return i + 3;
    }
    return length;
}

bool sniffAnnexB(const uint8_t *data, size_t length, Frame *frame)
{
    size_t pos = nextNal(data, length, 0);
    if (pos >= length || pos > 4)
        return false;
    // H.265 streams begin with a parameter set (VPS 32) or a slice; two header bytes, layer 0.
    const uint8_t first = data[pos];
    const bool h265 = pos + 1 < length && (first & 0x81) == 0 && ((first >> 1) & 0x3f) >= 32 &&
                      ((first >> 1) & 0x3f) <= 34 && data[pos + 1] == 1;
    bool key = false;
    bool sawSlice = false;
    for (; pos < length; pos = nextNal(data, length, pos)) {
        const uint8_t b = data[pos];
        if (b & 0x80)
            return false; // forbidden bit
        if (h265) {
            const int type = (b >> 1) & 0x3f;
            if (type >= 16 && type <= 21)
                key = true;
            if (type < 32)
                sawSlice = true;
        } else {
            const int type = b & 0x1f;
            if (type == 5)
                key = true;
            if (type >= 1 && type <= 5)
                sawSlice = true;
        }
    }
    if (!sawSlice)
        return false;
    frame->header = FrameHeader();
    frame->header.kind = key ? FrameVideoKey : FrameVideoDelta;
    frame->header.codec = h265 ? CodecH265 : CodecH264;
    frame->header.payloadLength = uint32_t(length);
    frame->payload.assign(data, data + length);
    return true;
}

} // namespace

bool isVideoCodec(int codec) { return codec == CodecH264 || codec == CodecH265; }
bool isAudioCodec(int codec) { return codec >= CodecG711A && codec <= CodecG726_40; }

void writeFrameHeader(const FrameHeader &h, uint8_t out[kFrameHeaderSize])
{
    std::memset(out, 0, kFrameHeaderSize);
    put32(out, kFrameMagic);
    out[4] = h.kind;
    out[5] = h.codec;
    out[6] = h.flags;
    out[7] = kFrameHeaderSize;
    put64(out + 8, uint64_t(h.time));
    put32(out + 16, h.payloadLength);
    put16(out + 20, h.width);
    put16(out + 22, h.height);
    put32(out + 24, h.sampleRate);
    out[28] = h.channels;
}

bool readFrameHeader(const uint8_t *data, size_t length, FrameHeader *h)
{
    if (length < size_t(kFrameHeaderSize) || get32(data) != kFrameMagic || data[7] != kFrameHeaderSize)
        return false;
    FrameHeader r;
    r.kind = data[4];
    r.codec = data[5];
    r.flags = data[6];
    r.time = int64_t(get64(data + 8));
    r.payloadLength = get32(data + 16);
    r.width = get16(data + 20);
    r.height = get16(data + 22);
    r.sampleRate = get32(data + 24);
    r.channels = data[28];
    if (r.payloadLength > kMaxFramePayload)
        return false;
    if (r.isVideo() ? !isVideoCodec(r.codec) : (r.kind != FrameAudio || !isAudioCodec(r.codec)))
        return false;
    *h = r;
    return true;
}

std::vector<uint8_t> encodeFrame(const FrameHeader &header, const uint8_t *payload, size_t length)
{
    std::vector<uint8_t> out(kFrameHeaderSize + length);
    FrameHeader h = header;
    h.payloadLength = uint32_t(length);
    writeFrameHeader(h, out.data());
    if (length)
        std::memcpy(out.data() + kFrameHeaderSize, payload, length);
    return out;
}

bool parseNetFrame(const uint8_t *data, size_t length, Frame *frame)
{
    if (!data || length == 0)
        return false;
    FrameHeader h;
    if (readFrameHeader(data, length, &h)) {
        if (length - kFrameHeaderSize < h.payloadLength)
            return false; // truncated
        frame->header = h;
        frame->payload.assign(data + kFrameHeaderSize, data + kFrameHeaderSize + h.payloadLength);
        return true;
    }
    if (length >= 4 && get32(data) == kFrameMagic)
        return false; // a damaged header is not read as raw video
    return sniffAnnexB(data, length, frame);
}

} // namespace zqplay
