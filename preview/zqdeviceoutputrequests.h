#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The device outputs the live page switches besides lights and siren: baby mode, lullaby, mirror, privacy
// cover, door, the mobile-device (USB) function and the manual alarm outputs. Request bodies for the device
// API and the cloud relay, and readers of the device's answers, which treat every answer as untrusted.
namespace deviceOutputs {

// Command numbers of the device API requests.
enum Command {
    ManualAlarmGet = 183,
    ManualAlarmSet = 184,
    MobileDevSet = 247,
    ControlBtnSet = 275,
    BabyModeGet = 285,
    BabyModeSet = 286,
    DoorSet = 318
};
constexpr int kTimeoutSeconds = 60;

// The group right that lets a user switch a device's outputs (the device management right).
constexpr int kDeviceControlRight = 4;
// Outputs and name lengths beyond any real device's; the rest of an answer is dropped.
constexpr int kMaxAlarmOutputs = 256;
constexpr int kMaxAlarmOutputName = 128;
// Longest mobile-device answer the adapter hands over that is read at all.
constexpr int kMaxMobileDevAnswer = 64 * 1024;

// Strip positions of the controls these requests serve (the strip's TnMoreMode values).
enum Mode { ModePrivacy = 3, ModeHorizontalMirror = 4, ModeVerticalMirror = 5, ModeLullaby = 6, ModePanorama = 7 };

extern const char kBabyModeSetPath[];
extern const char kBabyModeGetPath[];
extern const char kControlBtnSetPath[];
extern const char kDoorSetPath[];
extern const char kManualAlarmGetPath[];
extern const char kManualAlarmSetPath[];
extern const char kMobileDevSetPath[];
extern const char kCloudBabyModeSetPath[];
extern const char kCloudBabyModeGetPath[];
extern const char kCloudPrivacySetPath[];
extern const char kCloudMirrorSetPath[];
extern const char kCloudLullabySetPath[];
extern const char kCloudDoorSetPath[];
extern const char kCloudManualAlarmGetPath[];
extern const char kCloudManualAlarmSetPath[];

// Whether the logged-in user may switch device outputs; without a user or rights nobody may, except the
// administrator's own session.
bool mayControlDevice();

// "CH%1" with the channel number plus one.
QString chKey(int channelNo);

// A relayed request: path and body; an empty path means nothing is sent.
struct relayRequest
{
    QString path;
    QJsonObject body;
};

// Baby mode.
QJsonObject babyModeCloudSetBody(const QString &channelName, bool enable);
// {"data": {"enable": b}}; the channel request adds the channel name.
QJsonObject babyModeHttpSetBody(bool enable);
QJsonObject babyModeCloudGetBody(const QString &channelName);
QJsonObject babyModeHttpGetBody(const QString &channelName);

// What a baby-mode status answer tells; valid only for a good answer about the channel asked for.
struct babyModeStatus
{
    bool valid = false;
    bool enable = false;
};
babyModeStatus readBabyModeStatus(const QJsonObject &answer, int result, const QString &askedChannel);

// The relayed privacy, mirror and lullaby requests of a strip position; other positions give none.
relayRequest cloudModeRequest(int mode, int channelNo, bool on);
QJsonObject privacyHttpBody(int channelNo, bool on);

// Door: "Closed" when locking, "Unlock" when opening; the same body on both roads.
QJsonObject doorBody(int channelNo, bool lock);

// Mobile device: "MobileDevEnable" is a text, "0" or "1".
QJsonObject mobileDevBody(const QString &value);
// The value that turns the function to the opposite of what the tree showed.
QString mobileDevValueFor(bool shownOn);
struct message
{
    int text = 0;
    bool success = false;
};
// The message of a mobile-device switch result.
message mobileDevResultMessage(bool ok, const QString &sentValue);

// Manual alarm outputs.
struct alarmOutput
{
    QString name;
    bool on = false;
};
// One output per member of a state object, in the object's order; bounded in count and name length,
// empty names skipped.
QList<alarmOutput> readAlarmOutputs(const QJsonObject &data);
// Device outputs ("Local->n") by number first, then channel outputs ("CHc(label)->n") by channel and number.
bool lessAlarmOutName(const QString &a, const QString &b);
// The row's text: a label in parentheses replaces the part before it; "Local" becomes localWord.
QString alarmOutputDisplayName(const QString &name, const QString &localWord);
// {"data": {name: state, ...}, "version": "1.0"} with every output.
QJsonObject alarmSetBody(const QList<alarmOutput> &outputs);
// A good answer: transport result 0 and "result" "success".
bool isGoodAnswer(const QJsonObject &answer, int result);
// The "data" object of a good manual alarm query answer; empty for anything else.
QJsonObject manualAlarmData(const QJsonObject &answer);

} // namespace deviceOutputs
