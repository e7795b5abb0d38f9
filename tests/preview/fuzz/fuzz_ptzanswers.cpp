// The device's PTZ answers and preset lists as the control bar reads them: the first byte picks the reader,
// the rest is the answer. Texts stay bounded, spans sane and the preset bookkeeping consistent.
#include "ptzpresetbook.h"
#include "ptzreqanswers.h"
#include "ptzreqtypes.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool consistent(const PtzPresetBook &book)
{
    return book.count == book.numbers.size() && book.count == book.times.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int selector = data[0];
    const int command = data[1] | (data[2] << 8);
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), int(size - 3));
    switch (selector % 5) {
    case 0: {
        PtzPresetBook book;
        ptzreq::bookPresetSet(book, 3, 15);
        ptzreq::AnswerContext ctx;
        ctx.page = selector / 5 % 3;
        ctx.hasChannel = true;
        ctx.channelName = QStringLiteral("CH1");
        ctx.opening = selector & 0x80;
        ctx.book = &book;
        const QJsonObject answer = QJsonDocument::fromJson(rest).object();
        const ptzreq::AnswerActions a = ptzreq::routeAnswer(command % 300, answer, selector & 1, ctx);
        check(a.reason.size() <= ptzreq::kMaxReasonLength);
        check(!a.storeRange || (a.rangeX > 0 && a.rangeX <= ptzreq::kMaxRange3D && a.rangeY > 0 &&
                                a.rangeY <= ptzreq::kMaxRange3D));
        check(consistent(book));
        break;
    }
    case 1: {
        QList<PtzPresetInfo> list;
        int max = -1;
        if (ptzreq::parseOnvifPresets(rest, list, max)) {
            check(list.size() <= ptzreq::kMaxPresetList);
            check(max >= 0 && max <= ptzreq::kMaxPresetList);
            for (const PtzPresetInfo &p : list)
                check(p.name.size() <= ptzreq::kMaxPresetName && p.token.size() <= ptzreq::kMaxPresetName);
        }
        break;
    }
    case 2: {
        QVector<HikPresetRecord> records;
        QList<PtzPresetInfo> list;
        check(ptzreq::parseHikPresets(rest, records, list));
        check(records.size() == ptzreq::kHikRecordCount && list.size() == ptzreq::kHikRecordCount);
        for (const PtzPresetInfo &p : list)
            check(p.name.size() <= HikPresetRecord::kNameSize);
        QByteArray record;
        if (ptzreq::renameHikPreset(records, command, QString::fromUtf8(rest.left(64)), record))
            check(record.size() == int(sizeof(HikPresetRecord)));
        break;
    }
    case 3: {
        const ptzreq::Span s = ptzreq::readSpan(QJsonDocument::fromJson(rest).object(), 1 + command % 4000);
        if (s.valid)
            check(s.min <= s.max && qint64(s.max) - s.min < 1 + command % 4000 && s.defaultValue >= s.min &&
                  s.defaultValue <= s.max);
        break;
    }
    default: {
        const int r = ptzreq::afSetResult(rest);
        check(r >= -1 && r <= 1);
        break;
    }
    }
    return 0;
}
