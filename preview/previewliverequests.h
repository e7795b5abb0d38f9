#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

class QJsonArray;
class QPoint;
class QSize;

// The device requests of a live window for its zero channel and for tags: bodies, the 32-byte zero-channel
// record of the own SDK, and the readers of the device's answers, which treat every answer as untrusted.
namespace previewLiveRequests {

// Command numbers of the window's JSON API requests.
enum Command { TagRange = 137, TagSet = 138, DeviceTime = 141, ZeroChnState = 217, ZeroChnSet = 218 };
// Own-SDK message of the zero channel's state and set.
constexpr int kZeroChannelMessage = 336;
constexpr int kZeroChannelRecordSize = 32;
// Encode channel of the split picture.
constexpr int kSplitPicture = 200;
// A "ChnList" entry that names no camera.
constexpr int kNoCamera = 32;
constexpr int kDefaultTagNameLength = 39;
constexpr int kMaxTagNameLength = 255;
constexpr int kTimeoutSeconds = 60;

extern const char kZeroChnStateGetPath[];
extern const char kZeroChnStateSetPath[];
extern const char kTagRangePath[];
extern const char kTagSetPath[];
extern const char kDeviceTimePath[];

// The cell of the zero channel's split picture under a press; 0 for a window too small to split.
int zeroChannelCell(int splitMode, const QSize &window, const QPoint &press);

// What a zero-channel state answer asks of the window.
struct zeroChannelStep
{
    bool send = false;        // send the set request with the two values below
    int encodeChannel = 0;
    int previewMode = 0;
    bool changeLayout = false;  // toggle the grid between one window and its layout
};
// fromSdk: the own SDK's answer, whose list entry kNoCamera (or a missing entry) changes nothing; the JSON
// API's answer takes channel 1 for a missing entry.
zeroChannelStep zeroChannelStepFor(int splitMode, int previewMode, const QJsonArray &channels, int cell,
                                   bool requestFlag, bool fromSdk);
// {"version":"1.0","data":{"encode_ch","preview_mode"}}
QJsonObject zeroChannelSetBody(const zeroChannelStep &step);
QByteArray zeroChannelRecord(const zeroChannelStep &step);
// True for an answer the window may act on: transport result 0 and "result" "success".
bool isGoodAnswer(const QJsonObject &answer, int result);

QJsonObject tagRangeBody(const QString &channelName);
// The device's tag name limit, or -1 when the answer carries none that is sane.
int tagNameLength(const QJsonObject &answer);
// The device's date and time, invalid when the answer does not carry them.
QDateTime deviceTime(const QJsonObject &answer);
QJsonObject tagSetBody(const QString &channelName, const QString &tagName, const QDateTime &deviceTime);

} // namespace previewLiveRequests
