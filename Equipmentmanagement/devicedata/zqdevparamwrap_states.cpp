#include "zqdevparamwrap.h"

#include <QDebug>
#include <QHash>

namespace {

constexpr quint64 kLightFlood = 0x1;
constexpr quint64 kLightRedBlue = 0x2;
constexpr quint64 kLightSiren = 0x4;
constexpr quint64 kLightLullaby = 0x8;
constexpr quint64 kLightPrivacy = 0x10;
constexpr quint64 kLightBaby = 0x20;
constexpr quint64 kPrivacyFlags = kLightPrivacy | kLightBaby;
// Ability names are the device's words; a longer one is logged cut.
constexpr int kLoggedNameLimit = 128;

int stateOfWord(const QString &word)
{
    static const QHash<QString, int> states = {
        {"UnAuther", zqdevparamwrap::ChStateNotAuthorised},
        {"Online", zqdevparamwrap::ChStateOnline},
        {"Connect", zqdevparamwrap::ChStateConnecting},
        {"Connecting", zqdevparamwrap::ChStateConnecting},
        {"BandLimit", zqdevparamwrap::ChStateBandLimit},
        {"Offline", zqdevparamwrap::ChStateOffline},
        {"Sleep", zqdevparamwrap::ChStateSleep},
        {"Privacy_Mode", zqdevparamwrap::ChStatePrivacy},
        {"NotConfigured", zqdevparamwrap::ChStateNotConfigured},
        {"FailConnectNetwork", zqdevparamwrap::ChStateNetworkFailed},
        {"NotActivate", zqdevparamwrap::ChStateNotActivated},
        {"NotPaired", zqdevparamwrap::ChStateNotPaired},
        {"ResolutionExceed", zqdevparamwrap::ChStateResolutionExceed},
        {"ExceedLoginNumber", zqdevparamwrap::ChStateLoginCountExceeded},
        {"WeakPassword", zqdevparamwrap::ChStateWeakPassword},
        {"LoginBlock", zqdevparamwrap::ChStateLoginBlocked},
        {"ChnUnchannel", zqdevparamwrap::ChStateNoChannel},
        {"FntChnNoWrong", zqdevparamwrap::ChStateWrongFrontChannel},
    };
    return states.value(word, zqdevparamwrap::ChStateUnknown);
}

// "online" numbers of a "channel status" notification.
int stateOfOnlineNumber(int n)
{
    switch (n) {
    case 1:
        return zqdevparamwrap::ChStateOnline;
    case 3:
        return zqdevparamwrap::ChStateSleep;
    case 4:
    case 10:
        return zqdevparamwrap::ChStateConnecting;
    case 5:
        return zqdevparamwrap::ChStatePrivacy;
    case 6:
        return zqdevparamwrap::ChStateNotAuthorised;
    case 7:
        return zqdevparamwrap::ChStateBandLimit;
    case 8:
        return zqdevparamwrap::ChStateNotConfigured;
    case 9:
        return zqdevparamwrap::ChStateNetworkFailed;
    case 17:
        return zqdevparamwrap::ChStateNoChannel;
    case 18:
        return zqdevparamwrap::ChStateWrongFrontChannel;
    default:
        return n >= 11 && n <= 16 ? n : zqdevparamwrap::ChStateUnknown;
    }
}

// Numbers of a cloud device state's "chn_status"/"channel_status"; 0 differs between the two.
int stateOfStatusNumber(int n, bool chnStatus)
{
    static const int states[] = {
        0, zqdevparamwrap::ChStateOnline, zqdevparamwrap::ChStateSleep, zqdevparamwrap::ChStateNetworkFailed,
        zqdevparamwrap::ChStateNotAuthorised, zqdevparamwrap::ChStateBandLimit,
        zqdevparamwrap::ChStateResolutionExceed, zqdevparamwrap::ChStateConnecting,
        zqdevparamwrap::ChStateConnecting, zqdevparamwrap::ChStateNotActivated, zqdevparamwrap::ChStateNotPaired,
        zqdevparamwrap::ChStateLoginCountExceeded, zqdevparamwrap::ChStateWeakPassword,
        zqdevparamwrap::ChStateLoginBlocked, zqdevparamwrap::ChStatePrivacy, zqdevparamwrap::ChStateNoChannel,
        zqdevparamwrap::ChStateWrongFrontChannel,
    };
    if (n == 0)
        return chnStatus ? zqdevparamwrap::ChStateOffline : zqdevparamwrap::ChStateDeviceOffline;
    if (n < 0 || n >= int(sizeof(states) / sizeof(states[0])))
        return zqdevparamwrap::ChStateUnknown;
    return states[n];
}

// A channel number of a message; anything not a whole number in range is -1.
int channelOf(const QJsonValue &v, int count)
{
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    return d >= 0 && d < count && d == double(int(d)) ? int(d) : -1;
}

} // namespace

void zqdevparamwrap::AnalysisAbilityArray(int ch, QJsonArray names)
{
    ChannelAbility *c = chnInfo(ch);
    if (!c)
        return;
    const quint8 privacyBefore = c->privacy;
    const quint8 babyBefore = c->babyMode;
    clearAbilities(c);

    QSet<int> changed;
    const Qt::CaseSensitivity ci = Qt::CaseInsensitive;
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
    for (const QJsonValue &v : names) {
        const QString e = v.toString();
        qDebug() << "zqdevparamwrap::AnalysisAbilityArray" << Q_FUNC_INFO << "FunAblity:" << e.left(kLoggedNameLimit);
        if (e.contains(QLatin1String("Fisheye"), ci))
            c->fisheye = 1;
        else if (e.contains(QLatin1String("FaceAlarm"), ci))
            c->faceAlarm = 1;
        else if (e.contains(QLatin1String("Mainstream"), ci))
            c->mainStream = 1;
        else if (e.contains(QLatin1String("Substream"), ci))
            c->subStream = 1;
        else if (e.contains(QLatin1String("Mobilestream"), ci))
            c->mobileStream = 1;
        else if (e.compare(QLatin1String("Floodlight"), ci) == 0)
            c->floodlight = kFeatureOff;
        else if (e.contains(QLatin1String("Speaker"), ci))
            c->speaker = 1;
        else if (e.contains(QLatin1String("TalkHalf"), ci))
            c->talkHalf = 1;
        else if (e.contains(QLatin1String("TalkFull"), ci))
            c->talkFull = 1;
        else if (e.contains(QLatin1String("AudioAlarmDisable"), cs))
            c->audioAlarmDisable = kFeatureDisabled;
        else if (e.contains(QLatin1String("AudioAlarm"), cs))
            c->siren = kFeatureOff;
        else if (e.compare(QLatin1String("RedBlueLight"), ci) == 0)
            c->redBlueLight = kFeatureOff;
        else if (e.contains(QLatin1String("NotAutoReconnect"), cs))
            c->notAutoReconnect = 1;
        else if (e.contains(QLatin1String("Ptz_3D"), ci))
            c->ptz3D = 1;
        else if (e.contains(QLatin1String("Ptz"), cs))
            c->ptz = 1;
        else if (e.contains(QLatin1String("Iris"), cs))
            c->iris = 1;
        else if (e.contains(QLatin1String("Color"), cs))
            c->color = 1;
        else if (e.contains(QLatin1String("PlateSceneControl"), cs))
            c->plateSceneControl = 1;
        else if (e.contains(QLatin1String("DoorControlStatus"), cs))
            c->doorStatus = 1;
        else if (e.contains(QLatin1String("PrivacyProtection"), cs)) {
            c->privacy = privacyBefore == kFeatureOn ? kFeatureOn : kFeatureOff;
            if (privacyBefore != kFeatureOn)
                changed.insert(ch);
        } else if (e.contains(QLatin1String("RegionFocus"), cs))
            c->regionFocus = 1;
        else if (e.contains(QLatin1String("DsDistance"), cs))
            c->distance = 1;
        else if (e.compare(QLatin1String("BabyMode"), ci) == 0) {
            c->babyMode = babyBefore == kFeatureOn ? kFeatureOn : kFeatureOff;
            if (babyBefore != kFeatureOn)
                changed.insert(ch);
        } else if (e.contains(QLatin1String("FloodlightDisable"), cs))
            c->floodlight = kFeatureDisabled;
        else if (e.contains(QLatin1String("RedBlueLightDisable"), cs))
            c->redBlueLight = kFeatureDisabled;
    }
    refreshPrivacyChannels(changed);
}

void zqdevparamwrap::parseAiAbilityArray(int ch, QJsonArray names)
{
    if (ch < 0 || ch >= m_chnAiInfo.size())
        return;
    ChannelAiAbility &ai = *m_chnAiInfo[ch];
    ai = ChannelAiAbility();
    for (const QJsonValue &v : names) {
        const QString e = v.toString();
        if (e.contains(QLatin1String("CrossCount"), Qt::CaseInsensitive))
            ai.crossCount = 1;
        else if (e.contains(QLatin1String("HeatMap"), Qt::CaseInsensitive))
            ai.heatMap = 1;
        else if (e.contains(QLatin1String("FireDetect"), Qt::CaseInsensitive))
            ai.fireDetect = 1;
        else if (e.contains(QLatin1String("TempMeas"), Qt::CaseInsensitive))
            ai.tempMeasure = 1;
        else if (e.contains(QLatin1String("MULTITYPE"), Qt::CaseInsensitive))
            ai.multiType = 1;
    }
}

namespace {

// The per-channel keys that a channel parameter reply and a channel ability notification share.
void readRecordKeys(ChannelAbility *c, const QJsonObject &item)
{
    c->hideInstantPlayback = item.value(QLatin1String("hide_instant_playback")).toBool() ? 1 : 0;
    c->recordTag = 2;
    const QJsonValue tag = item.value(QLatin1String("abilityEx")).toObject().value(QLatin1String("tag"));
    if (!tag.isUndefined())
        c->recordTag = tag.toBool() ? 1 : 0;
}

} // namespace

void zqdevparamwrap::parseChannelParam(QJsonObject reply)
{
    if (reply.value(QLatin1String("result")).toString() != QLatin1String("success"))
        return;
    const QJsonArray items = reply.value(QLatin1String("data"))
                                 .toObject()
                                 .value(QLatin1String("channel_param"))
                                 .toObject()
                                 .value(QLatin1String("items"))
                                 .toArray();
    const int n = qMin(items.size(), m_chnInfo.size());
    QSet<int> changed;
    bool stateChanged = false;
    for (int i = 0; i < n; ++i) {
        const QJsonObject item = items.at(i).toObject();
        ChannelAbility *c = m_chnInfo.at(i);
        const QString word = item.value(QLatin1String("connect_status")).toString();
        int state = stateOfWord(word);
        if (isZeroChannel(i))
            state = ChStateOnline;
        if (state == ChStatePrivacy && c->privacy != kFeatureOn) {
            c->privacy = kFeatureOn;
            changed.insert(i);
        }
        if (c->state != state) {
            c->state = qint8(state);
            stateChanged = true;
        }
        if (item.contains(QLatin1String("ability")))
            AnalysisAbilityArray(i, item.value(QLatin1String("ability")).toArray());
        if (item.contains(QLatin1String("intelligent_ability")))
            parseAiAbilityArray(i, item.value(QLatin1String("intelligent_ability")).toArray());
        readRecordKeys(c, item);
        const QJsonValue timeFormat = item.value(QLatin1String("is_support_show_timeformat"));
        c->showTimeFormat = timeFormat.isUndefined() ? 1 : (timeFormat.toBool() || timeFormat.toInt() != 0);
    }
    if (stateChanged)
        emit updateChState(-1, 0);
    refreshPrivacyChannels(changed);
}

void zqdevparamwrap::parseChannelAbility(QJsonObject msg)
{
    QSet<int> changed;
    for (const QJsonValue &v : msg.value(QLatin1String("channel ability")).toArray()) {
        const QJsonObject entry = v.toObject();
        const int ch = channelOf(entry.value(QLatin1String("channel")), m_chnInfo.size());
        if (entry.contains(QLatin1String("ability")))
            AnalysisAbilityArray(ch, entry.value(QLatin1String("ability")).toArray());
        if (entry.contains(QLatin1String("intelligent_ability")))
            parseAiAbilityArray(ch, entry.value(QLatin1String("intelligent_ability")).toArray());
        ChannelAbility *c = chnInfo(ch);
        if (!c)
            continue;
        readRecordKeys(c, entry);
        const QJsonValue buttons = entry.value(QLatin1String("preview_control_btn"));
        if (!buttons.isObject())
            continue;
        const QJsonObject btn = buttons.toObject();
        const auto apply = [&](const char *key, quint8 &field) {
            const QJsonValue on = btn.value(QLatin1String(key));
            if (on.isUndefined())
                return;
            const quint8 value = on.toBool() ? kFeatureOn : kFeatureOff;
            if (field != value) {
                field = value;
                changed.insert(ch);
            }
        };
        apply("privacy_protection", c->privacy);
        apply("baby_mode", c->babyMode);
    }
    refreshPrivacyChannels(changed);
}

void zqdevparamwrap::parseChannelStatus(QJsonObject msg)
{
    m_chnStatusJson = msg;
    const QJsonArray entries = msg.value(QLatin1String("channel status")).toArray();
    const int n = qMin(entries.size(), m_chnInfo.size());
    bool stateChanged = false;
    for (int i = 0; i < n; ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        ChannelAbility *c = m_chnInfo.at(i);
        int state = stateOfOnlineNumber(entry.value(QLatin1String("online")).toInt());
        if (isZeroChannel(i))
            state = ChStateOnline;
        c->channelNo = quint32(entry.value(QLatin1String("dwChannelNo")).toInt());
        if (c->state != state) {
            c->state = qint8(state);
            stateChanged = true;
        }
    }
    if (stateChanged)
        emit updateChState(-1, 0);
}

void zqdevparamwrap::parseDevStatus(QJsonObject msg)
{
    const QJsonObject status = msg.value(QLatin1String("status")).toObject();
    parseChnStatusArray(status);
    parseLightStatus(status);
}

void zqdevparamwrap::parseChnStatusArray(QJsonObject status)
{
    const QJsonValue chn = status.value(QLatin1String("chn_status"));
    const bool chnStatus = !chn.isUndefined() && !chn.isNull();
    const QJsonArray entries = chnStatus ? chn.toArray() : status.value(QLatin1String("channel_status")).toArray();
    const int n = qMin(entries.size(), m_chnInfo.size());
    bool stateChanged = false;
    for (int i = 0; i < n; ++i) {
        const int state = stateOfStatusNumber(entries.at(i).toInt(), chnStatus);
        if (m_chnInfo.at(i)->state != state) {
            m_chnInfo.at(i)->state = qint8(state);
            stateChanged = true;
        }
    }
    if (stateChanged)
        emit updateChState(-1, 0);
}

void zqdevparamwrap::parseLightStatus(QJsonObject status)
{
    if (!device() || status.isEmpty())
        return;
    const int count = m_chnInfo.size();
    QMap<int, quint64> now;
    QSet<int> changed;
    QSet<int> privacy;
    const auto mark = [&](int ch, quint8 ChannelAbility::*field, quint64 flag) {
        if (ch < 0)
            return;
        m_chnInfo.at(ch)->*field = kFeatureOn;
        now[ch] |= flag;
    };
    for (const QJsonValue &v : status.value(QLatin1String("spotlight")).toArray())
        mark(channelOf(v, count), &ChannelAbility::floodlight, kLightFlood);
    for (const QJsonValue &v : status.value(QLatin1String("redblue_light")).toArray())
        mark(channelOf(v, count), &ChannelAbility::redBlueLight, kLightRedBlue);
    for (const QJsonValue &v : status.value(QLatin1String("siren")).toArray()) {
        const QJsonObject o = v.toObject();
        if (o.value(QLatin1String("type")).toArray().contains(QJsonValue(QLatin1String("Manual"))))
            mark(channelOf(o.value(QLatin1String("channel")), count), &ChannelAbility::siren, kLightSiren);
    }
    for (const QJsonValue &v : status.value(QLatin1String("lullaby")).toArray())
        mark(channelOf(v.toObject().value(QLatin1String("channel")), count), &ChannelAbility::lullaby, kLightLullaby);
    if (!deviceSharedFromOther()) {
        for (const QJsonValue &v : status.value(QLatin1String("privacy")).toArray())
            mark(channelOf(v, count), &ChannelAbility::privacy, kLightPrivacy);
        for (const QJsonValue &v : status.value(QLatin1String("mirror")).toArray()) {
            const QJsonObject o = v.toObject();
            const int ch = channelOf(o.value(QLatin1String("channel")), count);
            if (ch < 0)
                continue;
            const QJsonValue h = o.value(QLatin1String("horizontal"));
            const QJsonValue vert = o.value(QLatin1String("vertical"));
            if (!h.isUndefined())
                m_chnInfo.at(ch)->mirrorHorizontal = h.toBool() ? kFeatureOn : kFeatureOff;
            if (!vert.isUndefined())
                m_chnInfo.at(ch)->mirrorVertical = vert.toBool() ? kFeatureOn : kFeatureOff;
            if (!h.isUndefined() || !vert.isUndefined())
                changed.insert(ch);
        }
        for (const QJsonValue &v : status.value(QLatin1String("baby_mode")).toArray())
            mark(channelOf(v, count), &ChannelAbility::babyMode, kLightBaby);
    }

    static const struct
    {
        quint64 flag;
        quint8 ChannelAbility::*field;
    } kLights[] = {
        {kLightFlood, &ChannelAbility::floodlight},  {kLightRedBlue, &ChannelAbility::redBlueLight},
        {kLightSiren, &ChannelAbility::siren},       {kLightLullaby, &ChannelAbility::lullaby},
        {kLightPrivacy, &ChannelAbility::privacy},   {kLightBaby, &ChannelAbility::babyMode},
    };
    for (auto it = m_lightStates.cbegin(); it != m_lightStates.cend(); ++it) {
        const int ch = it.key();
        if (ch < 0 || ch >= count)
            continue;
        const quint64 current = now.value(ch, 0);
        const quint64 diff = current ^ it.value();
        for (const auto &light : kLights) {
            if ((diff & light.flag) && !(current & light.flag))
                m_chnInfo.at(ch)->*light.field = kFeatureOff;
        }
        if (diff & kPrivacyFlags)
            privacy.insert(ch);
        changed.insert(ch);
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_lightStates.contains(it.key()))
            continue;
        changed.insert(it.key());
        if (it.value() & kPrivacyFlags)
            privacy.insert(it.key());
    }
    m_lightStates = now;
    if (!changed.isEmpty())
        emit channelControlsChanged(changed);
    refreshPrivacyChannels(privacy);
}

void zqdevparamwrap::setChState(int ch, int state)
{
    if (ch < 0 || ch >= kMaxChannels)
        return;
    while (m_chnInfo.size() <= ch) {
        m_chnInfo.append(new ChannelAbility);
        m_chnAiInfo.append(new ChannelAiAbility);
    }
    m_chnInfo.at(ch)->state = qint8(state);
}

void zqdevparamwrap::setAllChState(int state)
{
    for (ChannelAbility *c : qAsConst(m_chnInfo))
        c->state = qint8(state);
}

void zqdevparamwrap::setDevOffline(bool notify)
{
    bool changed = false;
    for (ChannelAbility *c : qAsConst(m_chnInfo)) {
        if (c->state != ChStateUnknown && c->state != ChStateDeviceOffline) {
            c->state = ChStateDeviceOffline;
            changed = true;
        }
    }
    if (notify && changed)
        emit updateChState(-1, 0);
}

void zqdevparamwrap::refreshPrivacyChannels(QSet<int> channels)
{
    // The pages and the live windows that show these channels live above this library; an empty set asks
    // nothing of them.
    if (!channels.isEmpty())
        emit privacyChannelsChanged(channels);
}
