#include "previewliverequests.h"

#include <QJsonArray>
#include <QPoint>
#include <QSize>
#include <QtEndian>

#include <cmath>

namespace previewLiveRequests {

const char kZeroChnStateGetPath[] = "/API/PreviewChannel/ZeroChnState/Get";
const char kZeroChnStateSetPath[] = "/API/PreviewChannel/ZeroChnState/Set";
const char kTagRangePath[] = "/API/Playback/Tag/Range";
const char kTagSetPath[] = "/API/Playback/Tag/Set";
const char kDeviceTimePath[] = "/API/SystemConfig/DateTime/Get";

namespace {
// More cells than any recorder's split picture has.
constexpr int kMaxSplitMode = 1024;

QString version() { return QStringLiteral("1.0"); }

// Row or column of a coordinate in n equal parts; a part of no pixels puts everything in the first.
int part(int coordinate, int length, int n)
{
    const int size = length / n;
    if (size <= 0)
        return 0;
    return qBound(0, coordinate / size, n - 1);
}
} // namespace

int zeroChannelCell(int splitMode, const QSize &window, const QPoint &press)
{
    const int w = window.width();
    const int h = window.height();
    switch (splitMode) {
    case 4:
        return part(press.y(), h, 2) * 2 + part(press.x(), w, 2);
    case 6:
    case 8: {
        const int n = splitMode == 6 ? 3 : 4;
        const int row = part(press.y(), h, n);
        const int column = part(press.x(), w, n);
        if (row >= n - 1)
            return n + column;
        if (column < n - 1)
            return 0;
        return row + column - n + 2;
    }
    default:
        break;
    }
    // Other square splits as plain grids; anything else shows its first cell.
    if (splitMode <= 0 || splitMode > kMaxSplitMode)
        return 0;
    const int n = int(std::lround(std::sqrt(double(splitMode))));
    if (n < 2 || n * n != splitMode)
        return 0;
    return part(press.y(), h, n) * n + part(press.x(), w, n);
}

zeroChannelStep zeroChannelStepFor(int splitMode, int previewMode, const QJsonArray &channels, int cell,
                                   bool requestFlag, bool fromSdk)
{
    zeroChannelStep step;
    if (splitMode == 1) {
        step.changeLayout = previewMode == 1;
        return step;
    }
    if (previewMode == 1) {
        if (!requestFlag) {
            step.changeLayout = true;
            return step;
        }
        step.encodeChannel = kSplitPicture;
        step.previewMode = 0;
    } else {
        const QJsonValue entry = cell >= 0 && cell < channels.size() ? channels.at(cell) : QJsonValue();
        if (fromSdk) {
            if (!entry.isDouble() || entry.toInt() == kNoCamera)
                return step;
            step.encodeChannel = entry.toInt();
        } else {
            step.encodeChannel = entry.isDouble() ? entry.toInt() : 1;
        }
        step.previewMode = 1;
    }
    step.send = true;
    step.changeLayout = !(!requestFlag && splitMode >= 2 && previewMode == 0);
    return step;
}

QJsonObject zeroChannelSetBody(const zeroChannelStep &step)
{
    return QJsonObject{{QStringLiteral("version"), version()},
                       {QStringLiteral("data"), QJsonObject{{QStringLiteral("encode_ch"), step.encodeChannel},
                                                            {QStringLiteral("preview_mode"), step.previewMode}}}};
}

QByteArray zeroChannelRecord(const zeroChannelStep &step)
{
    QByteArray record(kZeroChannelRecordSize, '\0');
    qToLittleEndian<qint32>(kZeroChannelRecordSize, record.data());
    record[4] = 1;
    record[5] = char(step.previewMode);
    record[6] = char(quint8(step.encodeChannel));
    return record;
}

bool isGoodAnswer(const QJsonObject &answer, int result)
{
    return result == 0 && answer.value(QStringLiteral("result")).toString() == QLatin1String("success");
}

QJsonObject tagRangeBody(const QString &channelName)
{
    return QJsonObject{{QStringLiteral("version"), version()},
                       {QStringLiteral("data"), QJsonObject{{QStringLiteral("channel"), QJsonArray{channelName}},
                                                            {QStringLiteral("operate"), 0}}}};
}

int tagNameLength(const QJsonObject &answer)
{
    const QJsonValue length = answer.value(QStringLiteral("data"))
                                  .toObject()
                                  .value(QStringLiteral("Tag_name"))
                                  .toObject()
                                  .value(QStringLiteral("max_len"));
    if (!length.isDouble())
        return -1;
    const int n = length.toInt(-1);
    return n > 0 && n <= kMaxTagNameLength ? n : -1;
}

QDateTime deviceTime(const QJsonObject &answer)
{
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const QString format = data.value(QStringLiteral("date_format")).toString();
    QString dateFormat = QStringLiteral("MM/dd/yyyy");
    if (format == QLatin1String("YYYY-MM-DD"))
        dateFormat = QStringLiteral("yyyy-MM-dd");
    else if (format == QLatin1String("DD/MM/YYYY"))
        dateFormat = QStringLiteral("dd/MM/yyyy");
    const QDate date = QDate::fromString(data.value(QStringLiteral("date")).toString(), dateFormat);
    const QTime time = QTime::fromString(data.value(QStringLiteral("time")).toString(), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

QJsonObject tagSetBody(const QString &channelName, const QString &tagName, const QDateTime &deviceTime)
{
    const QJsonObject data{{QStringLiteral("channel"), QJsonArray{channelName}},
                           {QStringLiteral("Tag_name"), tagName},
                           {QStringLiteral("Tag_date"), deviceTime.date().toString(QStringLiteral("MM/dd/yyyy"))},
                           {QStringLiteral("Tag_time"), deviceTime.time().toString(QStringLiteral("hh:mm:ss"))},
                           {QStringLiteral("operate"), 0}};
    return QJsonObject{{QStringLiteral("version"), version()}, {QStringLiteral("data"), data}};
}

} // namespace previewLiveRequests
