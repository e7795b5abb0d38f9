#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

class DeviceIteminfo;
class zqchanneldata;

// What the live page's device controls send and how they read the answers, without the page: request bodies,
// the road by device, and the effects of device answers as plain records the page applies. Device answers are
// outside input: every member is type-checked, texts are bounded and levels clamped.
namespace devctrl {

enum class Road { Cloud, Media, Http };

// HTTP API command numbers of the device controls.
constexpr int kCmdLightGet = 124;
constexpr int kCmdLightSet = 125;
constexpr int kCmdPrivacySet = 275;
constexpr int kCmdBabyModeGet = 285;
constexpr int kCmdBabyModeSet = 286;
constexpr int kCmdDoorSet = 318;
constexpr int kHttpTimeoutSeconds = 60;
// Parameter message of lights and siren on the media road.
constexpr int kLightMessage = 715;
// Levels a device may name for brightness and siren volume.
constexpr int kMostLevel = 10000;

extern const QString kPathLightGet;
extern const QString kPathLightSet;
extern const QString kPathBabyModeGet;
extern const QString kPathBabyModeSet;
// Relayed paths.
extern const QString kCloudSpotlightSet;
extern const QString kCloudRedBlueSet;
extern const QString kCloudSirenSet;
extern const QString kCloudSpotlightGet;
extern const QString kCloudRedBlueGet;
extern const QString kCloudSirenRange;
extern const QString kCloudSirenGet;
extern const QString kCloudMirrorGet;
extern const QString kCloudBabyModeSet;
extern const QString kCloudBabyModeGet;
extern const QString kCloudDoorSet;
extern const QString kCloudManualAlarmGet;
extern const QString kSubDevStateMsg;

// Cloud: a cloud device with an id; media: the private media protocol; else the device's HTTP API.
Road roadOf(const DeviceIteminfo &device);
// The device's default channel name ("CH1", "IP_CH1"), empty without a device.
QString channelName(const zqchanneldata &channel);

// {"version": "1.0", "data": {"channel": [name]}}
QJsonObject cloudChannelQuery(const QString &name);
// {"version": "1.0", "data": {"channel_info": {name: {key: on}}}}
QJsonObject cloudSwitch(const QString &name, const QString &key, bool on);
// Adds "version" "1.0" where a body lacks it.
QJsonObject withVersion(QJsonObject body);
// The path of a set (125, 286) or a query (124, 285); empty for other commands.
QString setPath(int cmd);
QString queryPath(int cmd);

// An answer good on transport and in "result".
bool isGood(const QJsonObject &answer, int transport);
// A short text member of outside input: empty unless a string, at most 128 characters.
QString word(const QJsonObject &object, const QString &key);

// What the page does with one answer.
struct Effects
{
    int text = 0;          // message of the language table, 0 none
    bool success = false;  // the message's success flag
    QMap<int, bool> buttons;  // strip buttons to set
    bool sirenPopupOff = false;
    bool lightStatus = false;     // the floodlight status handler takes the answer
    bool babyModeStatus = false;  // the baby-mode status handler takes the answer
};

// HTTP answers routed by command number.
Effects httpAnswer(int cmd, const QJsonObject &answer, int transport);

// A level popup's state.
struct Level
{
    bool on = false;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
};
// on from switchKey, the value and the range's "min" and "max", clamped so that min <= value <= max.
Level readLevel(const QJsonObject &data, const QString &switchKey, const QString &valueKey, const QString &rangeKey);
Level clampLevel(bool on, int value, int minimum, int maximum);
bool boolOf(const QJsonObject &object, const QString &key, bool fallback = false);
int intOf(const QJsonObject &object, const QString &key, int fallback = 0);

// A relayed answer as the page reads it.
struct CloudAnswer
{
    QString url;
    QJsonObject answer;
    QString result;
    QString reason;
};
CloudAnswer readCloudAnswer(const QJsonDocument &body);

// A relayed answer's effects on the page; lightData is the light-state record's "data", rewritten in place.
struct CloudEffects : Effects
{
    bool doorAnswer = false;
    bool manualAlarm = false;     // a good manual alarm query: the popup takes the answer
    bool querySiren = false;      // the range arrived; ask the siren state next
    bool sirenLevel = false;      // the siren popup takes level
    Level level;
};
CloudEffects cloudAnswer(const CloudAnswer &a, const QString &channelName, QJsonObject &lightData);
// The message of a failed relayed answer.
int cloudFailureText(const QString &url, const QString &result, const QString &reason);

// The cloud's report of a device's outputs for one channel.
struct SubDevState
{
    bool found = false;
    bool spotlight = false;
    bool redBlue = false;
    bool siren = false;
    bool lullaby = false;
    bool babyMode = false;
};
SubDevState readSubDevState(const QJsonDocument &body, const QString &did, int channelNo);

// Media road, message 715.
QString lightQueryText(int channelNo);
QString lightSetHeader(int channelNo);
// The device's state rewritten from the strip's buttons; the other members go back unchanged.
QJsonObject lightParamFromButtons(QJsonObject state, bool flood, bool redBlue, bool siren);
// The strip's three light buttons from a state answer (1 means on).
struct LightButtons
{
    bool flood = false;
    bool redBlue = false;
    bool siren = false;
};
LightButtons lightButtonsOf(const QJsonObject &state);

} // namespace devctrl
