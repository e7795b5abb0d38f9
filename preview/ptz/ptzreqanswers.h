#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

class QJsonValue;
class QRect;
struct HikPresetRecord;
struct PtzPresetBook;
struct PtzPresetInfo;

// What the device's PTZ answers ask of the control bar manager, and the readers of the preset lists. Every
// answer is untrusted: values are type-checked, sizes clamped and texts bounded before anything uses them.
namespace ptzreq {

// Texts of the language table.
enum Text {
    TextNoRight = 180,
    TextSaved = 222,
    TextDeleted = 1307,
    TextSaveFailed = 1061,
    TextNoPermission = 1972,
    TextPresetLimit = 2431,
    TextRequestFailed = 2506,
    TextCruising = 3207,
    TextProxyBusy = 3480,
    TextDeviceBusy = 3982
};

constexpr int kMaxReasonLength = 256;
constexpr int kMaxRange3D = 1 << 20;
constexpr int kMaxSpanItems = 3600;  // combo items one range may make
constexpr int kMaxPresetList = 1000;
constexpr int kMaxPresetNumber = 1000;
constexpr int kMaxPresetName = 64;
constexpr int kHikRecordCount = 300;

// An integral JSON number that fits an int.
bool readInt(const QJsonValue &value, int &out);
// Transport result 0 and "result" "success".
bool isGoodAnswer(const QJsonObject &answer, int res);
// The device's "reason" as plain text of bounded length.
QString shownReason(const QJsonObject &answer);

// A {"min", "max", "default_value"} range whose items become combo items: integers only, at most maxItems
// items, the default clamped into the range.
struct Span
{
    bool valid = false;
    int min = 0;
    int max = 0;
    int defaultValue = 0;
};
Span readSpan(const QJsonValue &value, int maxItems = kMaxSpanItems);

// The 3D positioning spans of a range answer's "data" ("x1", "y1"); false when missing or not sane.
bool readRange3D(const QJsonObject &data, int &spanX, int &spanY);
// A rectangle dragged in a window of width x height, in the device's coordinates; false while the device's
// range is not known, so that nothing is aimed at the origin.
bool scale3DRect(const QRect &rect, int width, int height, int spanX, int spanY, QRect &scaled);

// Preset bookkeeping of a channel, and what the classic page shows of a change.
struct PresetMark
{
    enum Kind { None, Set, Cleared };
    Kind kind = None;
    int row = -1;
    bool timesChanged = false;  // the page takes the whole times map again
};
PresetMark bookPresetSet(PtzPresetBook &book, int number, int time);
PresetMark bookPresetClear(PtzPresetBook &book, int number);

// Whether a classic-page preset operation goes to the device. Refuse: text TextPresetLimit, since an IP camera
// holds kIpcPresetLimit presets; existing ones may still be called, moved or cleared.
enum class PresetVerdict { Send, Refuse, Ignore };
PresetVerdict presetVerdict(int type, int row, bool ipc, const PtzPresetBook &book);

// What the manager knows when an answer arrives.
struct AnswerContext
{
    int page = 0;            // the PTZ page shown last
    bool hasChannel = false; // the selected frame has a channel
    QString channelName;     // its device channel name
    bool opening = false;    // a PTZ dialog opening waits for the range
    PtzPresetBook *book = nullptr;  // the selected channel's bookkeeping
};

// What the manager does with one answer.
struct AnswerActions
{
    int text = 0;              // message to show, 0 none
    bool textSuccess = false;  // shown as a success
    bool showReason = false;   // show reason as plain text
    QString reason;
    bool disablePage = false;
    bool presetCruising = false;  // the version 2 page learns that the device cruises presets
    bool lensError = false;       // the lens page reports the answer
    bool lensData = false;        // the lens page takes "data"
    bool queryProgress = false;
    bool progressAnswered = false;
    bool queryState = false;      // ask the version 2 state again
    bool ver2State = false;       // the version 2 page takes "data"
    bool logOperation = false;
    bool openRange = false;       // the opening chooses its page from this answer
    bool storeRange = false;
    int rangeX = 0;
    int rangeY = 0;
    PresetMark preset;
};
AnswerActions routeAnswer(int command, const QJsonObject &answer, int res, const AnswerContext &ctx);

// Preset lists of the adapter: the buffer as the adapter filled it.
bool parseOnvifPresets(const QByteArray &buffer, QList<PtzPresetInfo> &list, int &maxPresets);
bool parseHikPresets(const QByteArray &buffer, QVector<HikPresetRecord> &records, QList<PtzPresetInfo> &list);
// Renames the first record of the number; record is its 104 bytes to send. False when none carries it.
bool renameHikPreset(QVector<HikPresetRecord> &records, int number, const QString &name, QByteArray &record);
QString hikPresetName(const HikPresetRecord &record);

// The adapter's answer to the focus set: 1 success, 0 failure, -1 nothing to act on.
int afSetResult(const QByteArray &answer);

} // namespace ptzreq
