#include "zqdevicecontrolrules.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqcloudmanage.h"
#include "zqdeviceoutputrequests.h"

#include <QJsonArray>

#include <limits>

namespace devctrl {

const QString kPathLightGet = QStringLiteral("/API/PreviewChannel/Floodlight2AudioAlarm/Get");
const QString kPathLightSet = QStringLiteral("/API/PreviewChannel/Floodlight2AudioAlarm/Set");
const QString kPathBabyModeGet = QStringLiteral("/API/PreviewChannel/BabyMode/Get");
const QString kPathBabyModeSet = QStringLiteral("/API/PreviewChannel/BabyMode/Set");
const QString kCloudSpotlightSet = QStringLiteral("/API/Preview/Spotlight/Set");
const QString kCloudRedBlueSet = QStringLiteral("/API/Preview/RedBlueLight/Set");
const QString kCloudSirenSet = QStringLiteral("/API/Preview/AlarmSiren/Set");
const QString kCloudSpotlightGet = QStringLiteral("/API/Preview/Spotlight/Get");
const QString kCloudRedBlueGet = QStringLiteral("/API/Preview/RedBlueLight/Get");
const QString kCloudSirenRange = QStringLiteral("/API/Preview/AlarmSiren/Range");
const QString kCloudSirenGet = QStringLiteral("/API/Preview/AlarmSiren/Get");
const QString kCloudMirrorGet = QStringLiteral("/API/Preview/Mirror/Get");
const QString kCloudBabyModeSet = QStringLiteral("/API/Preview/BabyMode/Set");
const QString kCloudBabyModeGet = QStringLiteral("/API/Preview/BabyMode/Get");
const QString kCloudDoorSet = QStringLiteral("/API/Preview/DoorControlStatus/Set");
const QString kCloudManualAlarmGet = QStringLiteral("/API/Preview/ManualAlarm/Get");
const QString kSubDevStateMsg = QStringLiteral("/zq/usr/sub_dev_state");

namespace {

constexpr int kMostWord = 128;
// A report names at most this many devices and channels; the rest is not read.
constexpr int kMostEntries = 4096;

constexpr int kTextNoPermission = 1972;
constexpr int kTextSaved = 2502;
constexpr int kTextFailed = 2506;
constexpr int kTextDualTalking = 3704;
constexpr int kTextManualAlarmFailed = 1872;
constexpr int kTextCloudFailed = 3071;

const QString kSuccess = QStringLiteral("success");

bool hasValue(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return !v.isNull() && !v.isUndefined();
}

bool listHasNumber(const QJsonArray &list, int number)
{
    const int n = qMin(list.size(), kMostEntries);
    for (int i = 0; i < n; ++i)
        if (list.at(i).isDouble() && list.at(i).toDouble() == double(number))
            return true;
    return false;
}

bool listHasChannel(const QJsonArray &list, int number)
{
    const int n = qMin(list.size(), kMostEntries);
    for (int i = 0; i < n; ++i) {
        const QJsonValue c = list.at(i).toObject().value(QStringLiteral("channel"));
        if (c.isDouble() && c.toDouble() == double(number))
            return true;
    }
    return false;
}

} // namespace

Road roadOf(const DeviceIteminfo &device)
{
    if (device.isCloudDevice() && !device.m_did.isEmpty())
        return Road::Cloud;
    return device.m_protocol == DeviceIteminfo::ProtocolMedia ? Road::Media : Road::Http;
}

QString channelName(const zqchanneldata &channel)
{
    const DeviceIteminfo *device = channel.getDevItem();
    return device ? device->getDefaultChnName(int(channel.m_channelNo)) : QString();
}

QJsonObject cloudChannelQuery(const QString &name)
{
    return {{QStringLiteral("version"), QStringLiteral("1.0")},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("channel"), QJsonArray{name}}}}};
}

QJsonObject cloudSwitch(const QString &name, const QString &key, bool on)
{
    const QJsonObject info{{name, QJsonObject{{key, on}}}};
    return {{QStringLiteral("version"), QStringLiteral("1.0")},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("channel_info"), info}}}};
}

QJsonObject withVersion(QJsonObject body)
{
    if (!body.contains(QStringLiteral("version")))
        body.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    return body;
}

QString setPath(int cmd)
{
    return cmd == kCmdLightSet ? kPathLightSet : cmd == kCmdBabyModeSet ? kPathBabyModeSet : QString();
}

QString queryPath(int cmd)
{
    return cmd == kCmdLightGet ? kPathLightGet : cmd == kCmdBabyModeGet ? kPathBabyModeGet : QString();
}

QString word(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    return v.isString() ? v.toString().left(kMostWord) : QString();
}

bool isGood(const QJsonObject &answer, int transport)
{
    return transport == 0 && word(answer, QStringLiteral("result")) == kSuccess;
}

bool boolOf(const QJsonObject &object, const QString &key, bool fallback)
{
    const QJsonValue v = object.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

int intOf(const QJsonObject &object, const QString &key, int fallback)
{
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (d < -kMostLevel || d > kMostLevel)
        return d < 0 ? -kMostLevel : kMostLevel;
    return int(d);
}

Level clampLevel(bool on, int value, int minimum, int maximum)
{
    Level l;
    l.on = on;
    l.minimum = qBound(0, minimum, kMostLevel);
    l.maximum = qBound(l.minimum, maximum, kMostLevel);
    l.value = qBound(l.minimum, value, l.maximum);
    return l;
}

Level readLevel(const QJsonObject &data, const QString &switchKey, const QString &valueKey, const QString &rangeKey)
{
    const QJsonObject range = data.value(rangeKey).toObject();
    return clampLevel(boolOf(data, switchKey), intOf(data, valueKey), intOf(range, QStringLiteral("min")),
                      intOf(range, QStringLiteral("max")));
}

Effects httpAnswer(int cmd, const QJsonObject &answer, int transport)
{
    Effects e;
    const bool good = isGood(answer, transport);
    QString code = word(answer, QStringLiteral("error_code"));
    if (code.isEmpty() && answer.value(QStringLiteral("error_code")).isDouble())
        code = QString::number(answer.value(QStringLiteral("error_code")).toDouble());
    if (!good && (cmd == kCmdPrivacySet || cmd == kCmdLightSet) && code.contains(QLatin1String("permission"))) {
        e.text = kTextNoPermission;
        if (cmd == kCmdPrivacySet) {
            e.buttons.insert(3, false);
        } else {
            e.buttons = {{0, false}, {1, false}, {2, false}};
            e.sirenPopupOff = true;
        }
        return e;
    }
    switch (cmd) {
    case kCmdLightGet:
        e.lightStatus = true;
        break;
    case kCmdBabyModeGet:
        e.babyModeStatus = true;
        break;
    case kCmdLightSet:
        if (good)
            break;
        if (code == QLatin1String("device_in_baby_mode") || code == QLatin1String("err_device_in_eco_mode")) {
            e.text = code == QLatin1String("device_in_baby_mode") ? 3703 : 4059;
            e.buttons = {{0, false}, {1, false}, {2, false}};
            e.sirenPopupOff = true;
        } else if (code == QLatin1String("talkbacking_cannot_siren") || code == QLatin1String("device_dualtalking")) {
            e.text = code == QLatin1String("talkbacking_cannot_siren") ? kTextDualTalking : 4060;
            e.buttons.insert(2, false);
            e.sirenPopupOff = true;
        } else if (code == QLatin1String("dev_in_full_color") || code == QLatin1String("dev_in_smart_Illum")) {
            e.text = code == QLatin1String("dev_in_full_color") ? 3212 : 3501;
            e.buttons.insert(0, false);
        } else {
            e.text = kTextFailed;
        }
        break;
    case kCmdPrivacySet:
        if (good)
            break;
        e.text = kTextFailed;
        if (code == QLatin1String("device_dualtalking")) {
            e.text = kTextDualTalking;
            e.buttons.insert(3, false);
        }
        break;
    case kCmdBabyModeSet:
        if (!good)
            e.text = kTextFailed;
        break;
    case kCmdDoorSet:
        e.text = good ? kTextSaved : kTextFailed;
        e.success = good;
        break;
    default:
        break;
    }
    return e;
}

CloudAnswer readCloudAnswer(const QJsonDocument &body)
{
    CloudAnswer a;
    const QJsonObject o = body.object();
    a.url = word(o, QStringLiteral("url"));
    a.answer = zqcloudmanage::getGzipJsonObject(o, QStringLiteral("gzip_body"), QStringLiteral("body"));
    a.result = word(a.answer, QStringLiteral("result"));
    a.reason = word(a.answer, QStringLiteral("reason"));
    return a;
}

int cloudFailureText(const QString &url, const QString &result, const QString &reason)
{
    static const QList<QPair<QString, int>> reasons = {
        {QStringLiteral("Device in color mode"), 3212},
        {QStringLiteral("Device in smart illumination mode"), 3501},
        {QStringLiteral("Device in baby mode"), 3703},
        {QStringLiteral("Device dualtalking"), 3704},
    };
    for (const auto &r : reasons)
        if (reason == r.first)
            return r.second;
    if (result == QLatin1String("device_dualtalking"))
        return 4060;
    if (reason == QLatin1String("Data saving busy") || reason == QLatin1String("Handle thread reach max num"))
        return 3982;
    if (reason == QLatin1String("Device in eco mode"))
        return 4059;
    static const QList<QPair<QString, int>> results = {
        {QStringLiteral("operation_failed"), 3071}, {QStringLiteral("parameter_error"), 3072},
        {QStringLiteral("no_permission"), 3073},    {QStringLiteral("not_support"), 3074},
        {QStringLiteral("function_busy"), 3075},    {QStringLiteral("device_upgrading"), 3076},
        {QStringLiteral("low_battery"), 3077},
    };
    for (const auto &r : results)
        if (result == r.first)
            return r.second;
    return url == kCloudManualAlarmGet ? kTextManualAlarmFailed : kTextCloudFailed;
}

CloudEffects cloudAnswer(const CloudAnswer &a, const QString &channelName, QJsonObject &lightData)
{
    CloudEffects e;
    const bool good = a.result == kSuccess;
    if (a.url == kCloudDoorSet) {
        e.doorAnswer = true;
        e.text = good ? kTextSaved : kTextFailed;
        e.success = good;
        return e;
    }
    if (!good) {
        if (a.url == kCloudSpotlightSet)
            e.buttons.insert(0, false);
        else if (a.url == kCloudRedBlueSet)
            e.buttons.insert(1, false);
        else if (a.url == kCloudSirenSet) {
            e.buttons.insert(2, false);
            e.sirenPopupOff = true;
        } else if (a.url == QLatin1String(deviceOutputs::kCloudPrivacySetPath))
            e.buttons.insert(3, false);
        else if (a.url == kCloudBabyModeSet)
            e.buttons.insert(8, false);
        e.text = cloudFailureText(a.url, a.result, a.reason);
        return e;
    }
    if (a.url == kCloudManualAlarmGet) {
        e.manualAlarm = true;
        return e;
    }
    const QJsonObject data = a.answer.value(QStringLiteral("data")).toObject();
    QJsonObject info = data.value(QStringLiteral("channel_info")).toObject();
    if (info.contains(QStringLiteral("items")))
        info = info.value(QStringLiteral("items")).toObject();
    if (channelName.isEmpty() || !hasValue(info, channelName))
        return e;
    QJsonObject c = info.value(channelName).toObject();
    const auto setSwitch = [&](int button, const QString &key, const QString &recordKey) {
        if (!c.value(key).isBool())
            return false;
        const bool on = c.value(key).toBool();
        e.buttons.insert(button, on);
        if (!recordKey.isEmpty())
            lightData.insert(recordKey, on);
        return true;
    };
    if (a.url == kCloudRedBlueGet) {
        setSwitch(1, QStringLiteral("light_enable"), QStringLiteral("redBlueLight_switch"));
    } else if (a.url == kCloudSpotlightGet) {
        setSwitch(0, QStringLiteral("spotlight_enable"), QStringLiteral("floodlight_switch"));
    } else if (a.url == kCloudSirenRange) {
        c = c.value(QStringLiteral("items")).toObject();
        const QJsonValue range = c.value(QStringLiteral("siren_value"));
        if (range.isObject()) {
            lightData.insert(QStringLiteral("time_min"), intOf(range.toObject(), QStringLiteral("min")));
            lightData.insert(QStringLiteral("time_max"), intOf(range.toObject(), QStringLiteral("max")));
        }
        e.querySiren = true;
    } else if (a.url == kCloudSirenGet) {
        if (setSwitch(2, QStringLiteral("alarm_siren_enable"), QStringLiteral("audioAlarm_switch"))
            && c.contains(QStringLiteral("siren_value"))) {
            e.sirenLevel = true;
            e.level = clampLevel(c.value(QStringLiteral("alarm_siren_enable")).toBool(),
                                 intOf(c, QStringLiteral("siren_value")), intOf(lightData, QStringLiteral("time_min")),
                                 intOf(lightData, QStringLiteral("time_max")));
        }
    } else if (a.url == kCloudMirrorGet) {
        if (!c.isEmpty()) {
            e.buttons.insert(4, boolOf(c, QStringLiteral("horizontal_mirror_enable")));
            e.buttons.insert(5, boolOf(c, QStringLiteral("vertical_mirror_enable")));
        }
    } else if (a.url == kCloudBabyModeGet) {
        setSwitch(8, QStringLiteral("baby_mode_enable"), QString());
    }
    return e;
}

SubDevState readSubDevState(const QJsonDocument &body, const QString &did, int channelNo)
{
    SubDevState s;
    if (did.isEmpty())
        return s;
    const QJsonArray entries = body.array();
    const int n = qMin(entries.size(), kMostEntries);
    for (int i = 0; i < n; ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const QString entryDid = word(entry, QStringLiteral("did"));
        if (entryDid.isEmpty() || entryDid != did)
            continue;
        const QJsonObject status = entry.value(QStringLiteral("status")).toObject();
        s.found = true;
        s.spotlight = listHasNumber(status.value(QStringLiteral("spotlight")).toArray(), channelNo);
        s.redBlue = listHasNumber(status.value(QStringLiteral("redblue_light")).toArray(), channelNo);
        s.babyMode = listHasNumber(status.value(QStringLiteral("baby_mode")).toArray(), channelNo);
        s.siren = listHasChannel(status.value(QStringLiteral("siren")).toArray(), channelNo);
        s.lullaby = listHasChannel(status.value(QStringLiteral("lullaby")).toArray(), channelNo);
        return s;
    }
    return s;
}

QString lightQueryText(int channelNo)
{
    const QJsonObject q{{QStringLiteral("data"), QString()},
                        {QStringLiteral("message"), kLightMessage},
                        {QStringLiteral("type"), channelNo}};
    return QString::fromUtf8(QJsonDocument(q).toJson(QJsonDocument::Compact));
}

QString lightSetHeader(int channelNo)
{
    const QJsonObject h{{QStringLiteral("message"), kLightMessage}, {QStringLiteral("type"), channelNo}};
    return QString::fromUtf8(QJsonDocument(h).toJson(QJsonDocument::Compact));
}

QJsonObject lightParamFromButtons(QJsonObject state, bool flood, bool redBlue, bool siren)
{
    state.insert(QStringLiteral("FloodLightMode"), flood ? 1 : 0);
    state.insert(QStringLiteral("AudioAlarmSwitch"), siren ? 1 : 0);
    if (flood || redBlue)
        state.insert(QStringLiteral("OperBtn"), 2);
    // The siren wins: the device sounds it whatever light is worked with it.
    if (siren)
        state.insert(QStringLiteral("OperBtn"), 1);
    state.insert(QStringLiteral("RedBlueLightSwitch"), redBlue ? 1 : 0);
    return state;
}

LightButtons lightButtonsOf(const QJsonObject &state)
{
    const auto one = [&state](const char *key) { return intOf(state, QLatin1String(key), 0) == 1; };
    LightButtons b;
    b.flood = one("FloodLightMode");
    b.siren = one("AudioAlarmSwitch");
    b.redBlue = one("RedBlueLightSwitch");
    return b;
}

} // namespace devctrl
