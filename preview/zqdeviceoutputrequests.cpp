#include "zqdeviceoutputrequests.h"

#include "zqcurrentuser.h"

#include <QJsonArray>

namespace deviceOutputs {

const char kBabyModeSetPath[] = "/API/PreviewChannel/BabyMode/Set";
const char kBabyModeGetPath[] = "/API/PreviewChannel/BabyMode/Get";
const char kControlBtnSetPath[] = "/API/PreviewChannel/ControlBtn/Set";
const char kDoorSetPath[] = "/API/PreviewChannel/DoorControlStatus/Set";
const char kManualAlarmGetPath[] = "/API/PreviewChannel/ManualAlarm/Get";
const char kManualAlarmSetPath[] = "/API/PreviewChannel/ManualAlarm/Set";
const char kMobileDevSetPath[] = "/API/Maintenance/MobileDevInfo/Set";
const char kCloudBabyModeSetPath[] = "/API/Preview/BabyMode/Set";
const char kCloudBabyModeGetPath[] = "/API/Preview/BabyMode/Get";
const char kCloudPrivacySetPath[] = "/API/Preview/PrivacyMode/Set";
const char kCloudMirrorSetPath[] = "/API/Preview/Mirror/Set";
const char kCloudLullabySetPath[] = "/API/Preview/Lullaby/Set";
const char kCloudDoorSetPath[] = "/API/Preview/DoorControlStatus/Set";
const char kCloudManualAlarmGetPath[] = "/API/Preview/ManualAlarm/Get";
const char kCloudManualAlarmSetPath[] = "/API/Preview/ManualAlarm/Set";

namespace {

constexpr int kTextMobileOn = 1149;
constexpr int kTextMobileOff = 1150;
constexpr int kTextMobileOnFailed = 1151;
constexpr int kTextMobileOffFailed = 1152;

QString version() { return QStringLiteral("1.0"); }

QJsonObject envelope(const QJsonObject &data) { return QJsonObject{{"version", version()}, {"data", data}}; }

// {"version": "1.0", "data": {"channel_info": {key: entry}}}
QJsonObject channelInfo(const QString &key, const QJsonObject &entry)
{
    return envelope(QJsonObject{{"channel_info", QJsonObject{{key, entry}}}});
}

bool isSuccess(const QJsonObject &answer)
{
    return answer.value(QStringLiteral("result")).toString() == QLatin1String("success");
}

// The integer at the start of a text ("12(" gives 12); 0 when it does not start with digits.
int leadingNumber(const QString &text)
{
    int end = 0;
    while (end < text.size() && end < 9 && text.at(end).isDigit())
        ++end;
    return text.left(end).toInt();
}

} // namespace

bool mayControlDevice() { return zqCurrentUser::isAdministrator() || zqCurrentUser::hasRight(kDeviceControlRight); }

QString chKey(int channelNo) { return QStringLiteral("CH%1").arg(channelNo + 1); }

QJsonObject babyModeCloudSetBody(const QString &channelName, bool enable)
{
    return channelInfo(channelName, QJsonObject{{"baby_mode_enable", enable}});
}

QJsonObject babyModeHttpSetBody(bool enable) { return QJsonObject{{"data", QJsonObject{{"enable", enable}}}}; }

QJsonObject babyModeCloudGetBody(const QString &channelName)
{
    return envelope(QJsonObject{{"channel", QJsonArray{channelName}}});
}

QJsonObject babyModeHttpGetBody(const QString &channelName)
{
    return QJsonObject{{"data", QJsonObject{{"channel", channelName}}}};
}

babyModeStatus readBabyModeStatus(const QJsonObject &answer, int result, const QString &askedChannel)
{
    babyModeStatus status;
    if (!isGoodAnswer(answer, result))
        return status;
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const QJsonValue channel = data.value(QStringLiteral("channel"));
    const QJsonValue enable = data.value(QStringLiteral("enable"));
    // A late answer of an earlier query names another channel; a typeless one tells nothing.
    if (!channel.isString() || askedChannel.isEmpty() || channel.toString() != askedChannel || !enable.isBool())
        return status;
    status.valid = true;
    status.enable = enable.toBool();
    return status;
}

relayRequest cloudModeRequest(int mode, int channelNo, bool on)
{
    const QString key = chKey(channelNo);
    switch (mode) {
    case ModePrivacy:
        return {kCloudPrivacySetPath, channelInfo(key, QJsonObject{{"privacy_mode_enable", on}})};
    case ModeHorizontalMirror:
        return {kCloudMirrorSetPath, channelInfo(key, QJsonObject{{"horizontal_mirror_enable", on}})};
    case ModeVerticalMirror:
        return {kCloudMirrorSetPath, channelInfo(key, QJsonObject{{"vertical_mirror_enable", on}})};
    case ModeLullaby:
        return {kCloudLullabySetPath,
                channelInfo(key, QJsonObject{{"operation_type", on ? "play_start" : "play_stop"}, {"index", 0}})};
    default:
        return {};
    }
}

QJsonObject privacyHttpBody(int channelNo, bool on)
{
    return envelope(QJsonObject{{"channel", chKey(channelNo)},
                                {"privacy_protection", on},
                                {"operation_type", "privacy_protection"}});
}

QJsonObject doorBody(int channelNo, bool lock)
{
    return channelInfo(chKey(channelNo), QJsonObject{{"door_status", lock ? "Closed" : "Unlock"}});
}

QJsonObject mobileDevBody(const QString &value)
{
    return QJsonObject{{"msgType", "setMobileDevInfo"}, {"data", QJsonObject{{"MobileDevEnable", value}}}};
}

QString mobileDevValueFor(bool shownOn) { return shownOn ? QStringLiteral("0") : QStringLiteral("1"); }

message mobileDevResultMessage(bool ok, const QString &sentValue)
{
    if (ok)
        return {sentValue == QLatin1String("1") ? kTextMobileOn : kTextMobileOff, true};
    return {sentValue == QLatin1String("0") ? kTextMobileOnFailed : kTextMobileOffFailed, false};
}

QList<alarmOutput> readAlarmOutputs(const QJsonObject &data)
{
    QList<alarmOutput> outputs;
    for (auto it = data.begin(); it != data.end() && outputs.size() < kMaxAlarmOutputs; ++it) {
        const QString name = it.key();
        if (name.isEmpty() || name.size() > kMaxAlarmOutputName)
            continue;
        outputs.append({name, it.value().toVariant().toBool()});
    }
    return outputs;
}

bool lessAlarmOutName(const QString &a, const QString &b)
{
    const QString ch = QStringLiteral("CH");
    const QString local = QStringLiteral("Local");
    const QString arrow = QStringLiteral("->");
    const bool ca = a.contains(ch);
    const bool cb = b.contains(ch);
    const bool la = a.contains(local);
    const bool lb = b.contains(local);
    if ((ca && cb) || (la && lb)) {
        const bool bothLocal = la && lb;
        const QString separator = bothLocal ? arrow : ch;
        const QString sa = a.section(separator, 1, 1);
        const QString sb = b.section(separator, 1, 1);
        if (sa.isEmpty() || sb.isEmpty())
            return a < b;
        if (bothLocal)
            return leadingNumber(sa) < leadingNumber(sb);
        auto channelOf = [&arrow](const QString &s) {
            const int paren = s.indexOf(QLatin1Char('('));
            return leadingNumber(paren >= 0 ? s.left(paren) : s.left(s.indexOf(arrow)));
        };
        const int channelA = channelOf(sa);
        const int channelB = channelOf(sb);
        if (channelA != channelB)
            return channelA < channelB;
        return leadingNumber(sa.section(arrow, 1)) < leadingNumber(sb.section(arrow, 1));
    }
    if (ca != cb)
        return !ca;
    return a < b;
}

QString alarmOutputDisplayName(const QString &name, const QString &localWord)
{
    QString display = name;
    const int open = name.indexOf(QLatin1Char('('));
    const int close = open >= 0 ? name.indexOf(QLatin1Char(')'), open + 1) : -1;
    if (close > open)
        display = name.mid(open + 1, close - open - 1) + name.mid(close + 1);
    if (display.contains(QStringLiteral("Local")))
        display.replace(QStringLiteral("Local"), localWord);
    return display;
}

QJsonObject alarmSetBody(const QList<alarmOutput> &outputs)
{
    QJsonObject data;
    for (const alarmOutput &o : outputs)
        data.insert(o.name, o.on);
    return QJsonObject{{"data", data}, {"version", version()}};
}

bool isGoodAnswer(const QJsonObject &answer, int result) { return result == 0 && isSuccess(answer); }

QJsonObject manualAlarmData(const QJsonObject &answer)
{
    return isSuccess(answer) ? answer.value(QStringLiteral("data")).toObject() : QJsonObject();
}

} // namespace deviceOutputs
