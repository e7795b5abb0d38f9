#include "ptzreqanswers.h"

#include "ptzpresetbook.h"
#include "ptzreqtypes.h"
#include "ptzrequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRect>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>

namespace ptzreq {

bool readInt(const QJsonValue &value, int &out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < double(INT_MIN) || d > double(INT_MAX))
        return false;
    out = int(d);
    return true;
}

namespace {

const QString kResult = QStringLiteral("result");
const QString kData = QStringLiteral("data");
const QString kReason = QStringLiteral("reason");
const QString kErrorCode = QStringLiteral("error_code");

bool containsPermission(const QString &text) { return text.contains(QLatin1String("permission")); }

void showReasonIfAny(AnswerActions &a, const QJsonObject &answer)
{
    a.reason = shownReason(answer);
    a.showReason = !a.reason.isEmpty();
}

void lensAnswer(AnswerActions &a, const QJsonObject &answer, bool ok, const AnswerContext &ctx)
{
    if (ok)
        a.lensData = true;
    else
        a.lensError = true;
    if (containsPermission(answer.value(kErrorCode).toString()))
        a.disablePage = true;
    else
        a.queryProgress = true;
    a.logOperation = ctx.hasChannel;
}

void controlAnswer(AnswerActions &a, const QJsonObject &answer, bool ok, const AnswerContext &ctx)
{
    if (!ctx.hasChannel)
        return;
    if (!ok && containsPermission(answer.value(kReason).toString())) {
        a.text = TextNoPermission;
        a.disablePage = true;
        return;
    }
    const QJsonObject sent = answer.value(QStringLiteral("vmssendobj")).toObject().value(kData).toObject();
    const QString w = sent.value(QStringLiteral("cmd")).toString();
    if (w == QLatin1String("Ptz_Tour_Save") || w == QLatin1String("Ptz_WatchMode_Save") ||
        w == QLatin1String("Ptz_LineScan_Save") || w == QLatin1String("Ptz_Pattern_Delete")) {
        if (ok) {
            a.text = w == QLatin1String("Ptz_Pattern_Delete") ? TextDeleted : TextSaved;
            a.textSuccess = true;
        } else {
            showReasonIfAny(a, answer);
        }
    } else if (w == QLatin1String("Ptz_Cmd_AutoCalibration")) {
        if (answer.value(kResult).toString() != QLatin1String("failed"))
            return;
        const QString reason = answer.value(kReason).toString();
        if (reason == QLatin1String("data_saving_busy") || reason == QLatin1String("Handle thread reach max num"))
            a.text = TextDeviceBusy;
        else if (reason == QLatin1String("operater faild"))
            a.text = TextRequestFailed;
    } else if (w == presetWord(OpPresetSet) || w == presetWord(OpPresetClear) || w == presetWord(OpPresetCall)) {
        if (!ok) {
            showReasonIfAny(a, answer);
            return;
        }
        if (ctx.page != PageClassic || !ctx.book)
            return;
        int number = 0, time = 0;
        if (!readInt(sent.value(QStringLiteral("preset_point_index")), number) ||
            !readInt(sent.value(QStringLiteral("preset_point_time")), time))
            return;
        if (w == presetWord(OpPresetClear))
            a.preset = bookPresetClear(*ctx.book, number);
        else if (w == presetWord(OpPresetSet))
            a.preset = bookPresetSet(*ctx.book, number, time);
    }
}

} // namespace

bool isGoodAnswer(const QJsonObject &answer, int res)
{
    return res == 0 && answer.value(kResult).toString() == QLatin1String("success");
}

QString shownReason(const QJsonObject &answer)
{
    return answer.value(kReason).toString().left(kMaxReasonLength);
}

Span readSpan(const QJsonValue &value, int maxItems)
{
    Span s;
    const QJsonObject o = value.toObject();
    int min = 0, max = 0;
    if (maxItems < 1 || !readInt(o.value(QStringLiteral("min")), min) || !readInt(o.value(QStringLiteral("max")), max) ||
        min > max)
        return s;
    s.valid = true;
    s.min = min;
    s.max = int(std::min<qint64>(max, qint64(min) + maxItems - 1));
    int def = min;
    if (readInt(o.value(QStringLiteral("default_value")), def))
        s.defaultValue = std::max(s.min, std::min(def, s.max));
    else
        s.defaultValue = s.min;
    return s;
}

bool readRange3D(const QJsonObject &data, int &spanX, int &spanY)
{
    int x0, x1, y0, y1;
    const QJsonObject x = data.value(QStringLiteral("x1")).toObject();
    const QJsonObject y = data.value(QStringLiteral("y1")).toObject();
    if (!readInt(x.value(QStringLiteral("min")), x0) || !readInt(x.value(QStringLiteral("max")), x1) ||
        !readInt(y.value(QStringLiteral("min")), y0) || !readInt(y.value(QStringLiteral("max")), y1))
        return false;
    const qint64 sx = qint64(x1) - x0;
    const qint64 sy = qint64(y1) - y0;
    if (sx <= 0 || sy <= 0 || sx > kMaxRange3D || sy > kMaxRange3D)
        return false;
    spanX = int(sx);
    spanY = int(sy);
    return true;
}

bool scale3DRect(const QRect &rect, int width, int height, int spanX, int spanY, QRect &scaled)
{
    if (width <= 0 || height <= 0 || spanX <= 0 || spanY <= 0)
        return false;
    const float sx = float(spanX) / float(width);
    const float sy = float(spanY) / float(height);
    scaled = QRect(QPoint(int(float(rect.left()) * sx), int(float(rect.top()) * sy)),
                   QPoint(int(float(rect.right()) * sx), int(float(rect.bottom()) * sy)));
    return true;
}

PresetMark bookPresetSet(PtzPresetBook &book, int number, int time)
{
    PresetMark m;
    m.kind = PresetMark::Set;
    m.row = number - 1;
    if (book.times.contains(number)) {
        m.timesChanged = true;
    } else {
        ++book.count;
        book.numbers.append(number);
    }
    book.times.insert(number, time);
    return m;
}

PresetMark bookPresetClear(PtzPresetBook &book, int number)
{
    PresetMark m;
    if (!book.times.contains(number))
        return m;
    --book.count;
    book.numbers.removeOne(number);
    book.times.remove(number);
    m.kind = PresetMark::Cleared;
    m.row = number - 1;
    return m;
}

PresetVerdict presetVerdict(int type, int row, bool ipc, const PtzPresetBook &book)
{
    if (type != OpPresetSet && type != OpPresetClear && type != OpPresetCall)
        return PresetVerdict::Ignore;
    if (row < 0 || row >= kMaxPresetNumber)
        return PresetVerdict::Ignore;
    if (ipc && type == OpPresetSet && book.count >= kIpcPresetLimit && !book.times.contains(row + 1))
        return PresetVerdict::Refuse;
    return PresetVerdict::Send;
}

AnswerActions routeAnswer(int command, const QJsonObject &answer, int res, const AnswerContext &ctx)
{
    AnswerActions a;
    if (answer.value(kErrorCode).toString() == QLatin1String("preset_point_cruising")) {
        a.text = TextCruising;
        a.presetCruising = ctx.page == PageVer2;
        return a;
    }
    const bool ok = isGoodAnswer(answer, res);
    const bool failedWord = answer.value(kResult).toString() == QLatin1String("failed");
    switch (command) {
    case CmdRange: {
        const QJsonObject data = answer.value(kData).toObject();
        if (!ctx.hasChannel || data.value(QStringLiteral("channel")).toString() != ctx.channelName)
            break;
        if (ctx.opening)
            a.openRange = true;
        else
            a.storeRange = readRange3D(data, a.rangeX, a.rangeY);
        break;
    }
    case CmdControl:
        controlAnswer(a, answer, ok, ctx);
        break;
    case CmdProgress:
        a.progressAnswered = true;
        lensAnswer(a, answer, ok, ctx);
        break;
    case CmdLensState:
        lensAnswer(a, answer, ok, ctx);
        break;
    case CmdLensStop:
        a.lensError = !ok;
        break;
    case CmdLensButton:
    case CmdLensPosition:
        a.lensError = !ok;
        a.lensData = ok;
        break;
    case CmdStateVer2:
        if (ok) {
            a.ver2State = true;
        } else if (failedWord) {
            a.reason = shownReason(answer);
            a.showReason = true;
        }
        break;
    case CmdControlVer2:
        if (ok) {
            a.queryState = true;
        } else if (failedWord) {
            if (containsPermission(answer.value(kReason).toString())) {
                a.text = TextNoPermission;
                a.disablePage = true;
            } else {
                a.reason = shownReason(answer);
                a.showReason = true;
            }
        }
        break;
    default:
        break;
    }
    return a;
}

QString hikPresetName(const HikPresetRecord &record)
{
    const int length = int(strnlen(record.name, HikPresetRecord::kNameSize));
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(record.name, length, &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    if (QTextCodec *gbk = QTextCodec::codecForName("GBK"))
        return gbk->toUnicode(record.name, length);
    return QString::fromLatin1(record.name, length);
}

bool parseOnvifPresets(const QByteArray &buffer, QList<PtzPresetInfo> &list, int &maxPresets)
{
    const int end = buffer.indexOf('\0');
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(end < 0 ? buffer : buffer.left(end), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    const QJsonObject data = doc.object().value(kData).toObject();
    QList<PtzPresetInfo> presets;
    for (const QJsonValue &v : data.value(QStringLiteral("presets")).toArray()) {
        if (presets.size() >= kMaxPresetList)
            break;
        const QJsonObject o = v.toObject();
        PtzPresetInfo info;
        info.name = o.value(QStringLiteral("name")).toString().left(kMaxPresetName);
        info.token = o.value(QStringLiteral("token")).toString().left(kMaxPresetName);
        presets.append(info);
    }
    const double max = data.value(QStringLiteral("max presets")).toDouble(0);
    maxPresets = max >= kMaxPresetList ? kMaxPresetList : max > 0 ? int(max) : 0;
    list = presets;
    return true;
}

bool parseHikPresets(const QByteArray &buffer, QVector<HikPresetRecord> &records, QList<PtzPresetInfo> &list)
{
    QVector<HikPresetRecord> copy(kHikRecordCount);
    std::memset(copy.data(), 0, sizeof(HikPresetRecord) * kHikRecordCount);
    std::memcpy(copy.data(), buffer.constData(),
                size_t(std::min(buffer.size(), int(sizeof(HikPresetRecord)) * kHikRecordCount)));
    QList<PtzPresetInfo> presets;
    for (const HikPresetRecord &r : copy) {
        PtzPresetInfo info;
        info.name = hikPresetName(r);
        info.token = QString::number(r.presetNumber());
        presets.append(info);
    }
    records = copy;
    list = presets;
    return true;
}

bool renameHikPreset(QVector<HikPresetRecord> &records, int number, const QString &name, QByteArray &record)
{
    for (HikPresetRecord &r : records) {
        if (r.presetNumber() != number)
            continue;
        QByteArray bytes = name.toUtf8();
        // Cut at a character's start: a split sequence would read back as another encoding.
        int length = std::min(bytes.size(), int(HikPresetRecord::kNameSize));
        while (length < bytes.size() && length > 0 && (uchar(bytes.at(length)) & 0xC0) == 0x80)
            --length;
        std::memset(r.name, 0, sizeof(r.name));
        std::memcpy(r.name, bytes.constData(), size_t(length));
        record = QByteArray(reinterpret_cast<const char *>(&r), int(sizeof(HikPresetRecord)));
        return true;
    }
    return false;
}

int afSetResult(const QByteArray &answer)
{
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(answer, &error).object();
    if (error.error != QJsonParseError::NoError)
        return -1;
    if (o.value(QStringLiteral("msgType")).toString() != QLatin1String("setAfocusInfo"))
        return -1;
    const QJsonObject data = o.value(kData).toObject();
    if (data.isEmpty())
        return -1;
    return data.value(kResult).toString() == QLatin1String("success") ? 1 : 0;
}

} // namespace ptzreq
