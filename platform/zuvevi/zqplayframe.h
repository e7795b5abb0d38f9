#pragma once

#include "zqmediaframe.h"

#include <cstddef>
#include <cstdint>

namespace zqplay {

// The player works on the media frame every library shares, and on the shared record files.
using namespace zqmedia;

// Parses a buffer given to ZQPlayInputNetFrame: a media frame as the network library delivers it, or a bare
// Annex-B unit whose codec and key flag are read from its NAL units. False when neither, or when a framed
// buffer's kind and codec do not agree.
bool parseNetFrame(const uint8_t *data, size_t length, Frame *frame);

} // namespace zqplay
