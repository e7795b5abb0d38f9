// Device answer bodies as the HTTP engine reads them: first byte bit 0 asks for gzip decoding, the next two
// bytes are the HTTP status, the rest is the body. Also: whatever is compressed decodes back to itself.
#include "previewliverequests.h"
#include "zqgzip.h"
#include "zqhttpanswer.h"

#include <QJsonArray>
#include <QPoint>
#include <QSize>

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
    // A live window reads the same answers: tag limits, device times and zero-channel states stay in bounds.
    namespace lr = previewLiveRequests;
    const int length = lr::tagNameLength(reply.json);
    if (length != -1 && (length < 1 || length > lr::kMaxTagNameLength))
        std::abort();
    lr::deviceTime(reply.json);
    const QJsonObject zero = reply.json.value(QStringLiteral("data")).toObject();
    const int split = zero.value(QStringLiteral("split_mode")).toInt();
    const int cell = lr::zeroChannelCell(split, QSize(status % 500, status / 500), QPoint(data[1], data[2]));
    if (cell < 0 || (split > 0 && split < 64 && cell >= split))
        std::abort();
    const lr::zeroChannelStep step = lr::zeroChannelStepFor(split, zero.value(QStringLiteral("preview_mode")).toInt(),
                                                            zero.value(QStringLiteral("chn_list")).toArray(), cell,
                                                            gzip, status & 1);
    if (lr::zeroChannelRecord(step).size() != lr::kZeroChannelRecordSize)
        std::abort();
    bool ok = false;
    const QByteArray packed = zqgzip::compress(body, &ok);
    if (!ok || zqgzip::uncompress(packed) != body)
        std::abort();
    return 0;
}
