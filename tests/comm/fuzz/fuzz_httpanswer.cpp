// Device answer bodies as the HTTP engine reads them: first byte bit 0 asks for gzip decoding, the next two
// bytes are the HTTP status, the rest is the body. Also: whatever is compressed decodes back to itself.
#include "zqgzip.h"
#include "zqhttpanswer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const bool gzip = data[0] & 1;
    const int status = data[1] | (data[2] << 8);
    const QByteArray body(reinterpret_cast<const char *>(data + 3), int(size - 3));
    HttpReplyData reply;
    reply.cmdId = 7;
    zqhttpanswer::decode(body, gzip, status, reply);
    if (reply.json.value(QStringLiteral("currentIndex")).toInt() != 7 ||
        reply.json.value(QStringLiteral("htt_status")).toInt() != status)
        std::abort();
    if (reply.status == HttpReplyData::NotJson && reply.json.size() != 2)
        std::abort();
    bool ok = false;
    const QByteArray packed = zqgzip::compress(body, &ok);
    if (!ok || zqgzip::uncompress(packed) != body)
        std::abort();
    return 0;
}
