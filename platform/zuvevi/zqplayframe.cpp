#include "zqplayframe.h"

#include <cstring>

namespace zqplay {

namespace {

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
    frame->header.kind = key ? FrameKey : FrameDelta;
    frame->header.codec = h265 ? CodecH265 : CodecH264;
    frame->header.payloadLength = uint32_t(length);
    frame->payload.assign(data, data + length);
    return true;
}

} // namespace

bool parseNetFrame(const uint8_t *data, size_t length, Frame *frame)
{
    if (!data || length == 0)
        return false;
    if (hasMagic(data, length)) {
        // A damaged header is never read as raw video.
        FrameHeader h;
        const uint8_t *payload = nullptr;
        if (!readFrame(data, length, &h, &payload) || !isDecodable(h))
            return false;
        frame->header = h;
        frame->payload.assign(payload, payload + h.payloadLength);
        return true;
    }
    return sniffAnnexB(data, length, frame);
}

} // namespace zqplay
