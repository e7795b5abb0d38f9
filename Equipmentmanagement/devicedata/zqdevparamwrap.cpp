#include "zqdevparamwrap.h"

#include "deviceiteminfo.h"
#include "zqclientconfig.h"
#include "zqjsonlog.h"
#include "zqloginmode.h"

#include <QDebug>

namespace {

// Model families by "HighType"/"LowType"; flag 11 goes by its HighType alone (LowType 0 here).
constexpr quint32 kFamilyHighType = 0x5A510000u;
constexpr quint32 kFlag11HighType = 0x5A5B0000u;
struct FamilyCode
{
    int flag;
    quint32 highType;
    quint32 lowType;
};
constexpr FamilyCode kFamilyCodes[] = {
    {11, kFlag11HighType, 0},          {1, 0x5A520000u, 0x00000101u}, {2, kFamilyHighType, 0x00000102u},
    {3, kFamilyHighType, 0x00000103u}, {4, kFamilyHighType, 0x00000104u}, {5, kFamilyHighType, 0x00000105u},
    {6, kFamilyHighType, 0x00000106u}, {7, kFamilyHighType, 0x00000107u}, {8, kFamilyHighType, 0x00000108u},
    {9, kFamilyHighType, 0x00000109u}, {10, kFamilyHighType, 0x0000010Au},
};

// API models that offer no stream choice on the playback page.
const char *const kNoStreamChoiceModels[] = {"NP-C210", "NP-C211", "NP-C212"};

constexpr quint32 kPageControlStreamChoice = 0x800;
constexpr int kMaxAlarmIn = 16;
// A reply may name any count; more channels than any device has would only exhaust memory.
// Bits 40..43 of a cloud description's "dev_type" hold the device type.
constexpr int kCloudDevTypeShift = 40;
constexpr quint64 kCloudDevTypeMask = 0xF;

} // namespace

zqdevparamwrap::zqdevparamwrap(QObject *parent)
    : QObject(parent)
    , m_device(qobject_cast<DeviceIteminfo *>(parent))
{
}

zqdevparamwrap::~zqdevparamwrap()
{
    qDeleteAll(m_chnInfo);
    qDeleteAll(m_chnAiInfo);
}

bool zqdevparamwrap::deviceSharedFromOther() const
{
    return device() && device()->m_sharedFromOther;
}

bool zqdevparamwrap::deviceIsCloud() const
{
    return device() && device()->isCloudDevice();
}

bool zqdevparamwrap::customerFlag(int n) { return zqClientConfig::customerFlagSet(n); }

ChannelAbility *zqdevparamwrap::chnInfo(int ch) const
{
    return inList(ch) ? m_chnInfo.at(ch) : nullptr;
}

const ChannelAiAbility *zqdevparamwrap::chnAiInfo(int ch) const
{
    return ch >= 0 && ch < m_chnAiInfo.size() ? m_chnAiInfo.at(ch) : nullptr;
}

bool zqdevparamwrap::isModelFlag(int n) const
{
    return n >= 1 && n <= 11 && m_modelFlag[n];
}

int zqdevparamwrap::replyInt(const char *key) const
{
    return m_LoginRsp.value(QLatin1String(key)).toInt();
}

quint32 zqdevparamwrap::replyWord(const char *key) const
{
    // Words above 2^31 arrive as doubles; toInt would read them as 0.
    const QJsonValue v = m_LoginRsp.value(QLatin1String(key));
    return v.isDouble() ? quint32(qint64(v.toDouble())) : 0;
}

bool zqdevparamwrap::isKind0() const
{
    return normalizeSdkType(m_sdkType) == 0;
}

void zqdevparamwrap::clearAbilities(ChannelAbility *c)
{
    // States, alarms, own-SDK words and the playback keys stay; the abilities from `fisheye` on start over.
    ChannelAbility fresh;
    fresh.state = c->state;
    fresh.recordState = c->recordState;
    fresh.videoLoss = c->videoLoss;
    fresh.autoConnect = c->autoConnect;
    fresh.motionAlarm = c->motionAlarm;
    fresh.ioAlarm = c->ioAlarm;
    fresh.pirAlarm = c->pirAlarm;
    fresh.alarm7 = c->alarm7;
    fresh.alarm8 = c->alarm8;
    fresh.sdkByte9 = c->sdkByte9;
    fresh.sdkWord12 = c->sdkWord12;
    fresh.abilityWord = c->abilityWord;
    std::copy(std::begin(c->abilityWords2), std::end(c->abilityWords2), fresh.abilityWords2);
    std::copy(std::begin(c->abilityWords3), std::end(c->abilityWords3), fresh.abilityWords3);
    fresh.mainStreamOnly = c->mainStreamOnly;
    fresh.hideInstantPlayback = c->hideInstantPlayback;
    fresh.recordTag = c->recordTag;
    fresh.showTimeFormat = c->showTimeFormat;
    *c = fresh;
}

bool zqdevparamwrap::sizeChannels(int count, bool fullClear, bool allAnalogue)
{
    while (m_chnInfo.size() < count) {
        m_chnInfo.append(new ChannelAbility);
        m_chnAiInfo.append(new ChannelAiAbility);
    }
    bool online = false;
    for (int i = 0; i < count; ++i) {
        ChannelAbility &c = *m_chnInfo[i];
        if (fullClear) {
            const quint8 recordState = c.recordState;
            c = ChannelAbility();
            c.recordState = recordState;
        } else {
            clearAbilities(&c);
        }
        *m_chnAiInfo[i] = ChannelAiAbility();
        if (m_devType == kDevTypeIpc || allAnalogue || isZeroChannel(i)) {
            c.state = ChStateOnline;
            online = true;
        }
    }
    return online;
}

void zqdevparamwrap::init(int devType, QJsonObject loginRsp, int sdkType, bool isApiDev)
{
    m_isApiDev = isApiDev;
    m_inited = true;
    m_devType = devType;
    m_LoginRsp = loginRsp;
    m_supportBackwardPlay = m_LoginRsp.value(QLatin1String("support_backward_play")).toBool();
    m_sdkType = sdkType;
    m_uiType = replyInt("UiType");
    m_DeviceNameType = m_LoginRsp.value(QLatin1String(isApiDev ? "device_type" : "ProductName")).toString();
    qDebug() << "zqdevparamwrap::init" << Q_FUNC_INFO << "m_DeviceNameType =" << m_DeviceNameType
             << "m_LoginRsp =" << zqjsonlog::loggable(m_LoginRsp);

    const int channelNum = qMin(replyInt("ChannelNum"), kMaxChannels);
    const int analogNum = replyInt("AnalogChNum");
    const quint32 highType = replyWord("HighType");
    const quint32 lowType = replyWord("LowType");
    m_modelFlag[11] = highType == kFlag11HighType;
    if (!m_modelFlag[11]) {
        for (const FamilyCode &code : kFamilyCodes) {
            if (code.flag != 11 && code.highType == highType && code.lowType == lowType) {
                m_modelFlag[code.flag] = true;
                break;
            }
        }
    }
    const quint32 lowTopByte = lowType >> 24;
    if (m_modelFlag[4] || (lowTopByte >= 2 && lowTopByte <= 5))
        m_modelFamilyFlag = true;
    if (m_modelFlag[6] || m_modelFlag[2])
        m_modelGroupFlagA = true;
    if (m_modelFlag[7] || m_modelFlag[8] || m_modelFlag[9] || m_modelFlag[10])
        m_modelGroupFlagB = true;

    const int alarmIn = replyInt("AlarmInNum");
    if (alarmIn < 1 || alarmIn > kMaxAlarmIn)
        m_alarmInValid = false;

    if (channelNum > 0 && sizeChannels(channelNum, true, analogNum != 0 && analogNum == channelNum))
        emit updateChState(-1, 0);

    if (!m_chnStatusJson.isEmpty())
        parseChannelStatus(m_chnStatusJson);

    m_pageControlBit11 = true;
    zqClientConfig *config = zqClientConfig::instance();
    if (isApiDev) {
        config->streamChoiceOffered = true;
        for (const char *model : kNoStreamChoiceModels) {
            if (m_DeviceNameType == QLatin1String(model))
                m_pageControlBit11 = false;
        }
    } else if (isKind0()) {
        if (m_LoginRsp.contains(QLatin1String("PageControl"))) {
            if (replyWord("PageControl") & kPageControlStreamChoice)
                config->streamChoiceOffered = true;
            else
                m_pageControlBit11 = false;
        }
        if (g_loginMode == kLocalLoginMode)
            config->streamChoiceOffered = true;
    }
}

void zqdevparamwrap::parseChannelInfo(QJsonObject desc)
{
    if (!m_device)
        return;
    m_pageControlBit11 = true;
    m_isApiDev = true;
    zqClientConfig::instance()->streamChoiceOffered = true;
    m_LoginRsp = desc;

    const QJsonArray channels = desc.value(QLatin1String("channel_info")).toArray();
    const QJsonValue devType = desc.value(QLatin1String("dev_type"));
    // Read as text too: a 64-bit code does not survive as a double.
    const quint64 code = devType.isString() ? devType.toString().toULongLong() : quint64(devType.toDouble());
    m_devType = int((code >> kCloudDevTypeShift) & kCloudDevTypeMask);
    int count = desc.value(QLatin1String("max_channel_num")).toInt();

    for (const QJsonValue &speeds : desc.value(QLatin1String("speed_playback")).toArray()) {
        for (const QJsonValue &speed : speeds.toArray()) {
            if (speed.toString().contains(QLatin1String("reverse"))) {
                m_supportBackwardPlay = true;
                break;
            }
        }
    }

    if (count <= 0)
        count = channels.size();
    count = qMin(count, kMaxChannels);
    if (sizeChannels(count, false, false))
        emit updateChState(-1, 0);

    const bool own = !deviceSharedFromOther();
    QMap<int, QString> names;
    for (const QJsonValue &entry : channels) {
        const QJsonObject chn = entry.toObject();
        QString number = chn.value(QLatin1String("channel")).toString();
        number.remove(QLatin1String("CH"));
        bool ok = false;
        const int index = number.toInt(&ok, 10) - 1;
        if (!ok)
            continue;
        names.insert(index, chn.value(QLatin1String("channel_name")).toString());
        ChannelAbility *c = chnInfo(index);
        if (!c)
            continue;
        const auto has = [&chn](const char *key, const char *word) {
            return chn.value(QLatin1String(key)).toArray().contains(QJsonValue(QLatin1String(word)));
        };
        if (has("preview_stream", "Main"))
            c->mainStream = 1;
        if (has("preview_stream", "Sub"))
            c->subStream = 1;
        if (has("preview_stream", "Mobile"))
            c->mobileStream = 1;
        const QString speak = chn.value(QLatin1String("speak_mode")).toString();
        if (speak == QLatin1String("Full"))
            c->talkFull = 1;
        else if (speak == QLatin1String("Half"))
            c->talkHalf = 1;
        if (!chn.value(QLatin1String("door_status")).toArray().isEmpty())
            c->doorStatus = 1;
        const struct
        {
            const char *word;
            quint8 ChannelAbility::*field;
            bool ownOnly;
        } supports[] = {
            {"redblue_light", &ChannelAbility::redBlueLight, false}, {"spotlight", &ChannelAbility::floodlight, false},
            {"siren", &ChannelAbility::siren, false},                {"lullaby", &ChannelAbility::lullaby, false},
            {"fisheye", &ChannelAbility::fisheye, false},            {"panorama", &ChannelAbility::panorama, false},
            {"privacy", &ChannelAbility::privacy, true},             {"baby_mode", &ChannelAbility::babyMode, true},
            {"image_stitching", &ChannelAbility::distance, true},
        };
        for (const auto &s : supports) {
            if ((own || !s.ownOnly) && has("support", s.word))
                c->*s.field = 1;
        }
        const QJsonArray ptzModes = chn.value(QLatin1String("ptz_mode")).toArray();
        c->ptz = ptzModes.isEmpty() ? 0 : 1;
        if (has("ptz_mode", "PTZ Control"))
            c->ptzControl = 1;
        if (has("ptz_mode", "Keep Watch"))
            c->keepWatch = 1;
        if (chn.value(QLatin1String("ptz_version")).toString() == QLatin1String("ptz2.0"))
            c->ptzVersion = 2;
        else
            c->ptzVersion = ptzModes.isEmpty() ? 0 : 1;
        if (own) {
            if (has("mirror_mode", "Horizontal"))
                c->mirrorHorizontal = 1;
            if (has("mirror_mode", "Vertical"))
                c->mirrorVertical = 1;
        }
    }
    if (!names.isEmpty())
        emit channelNamesReported(names);
}

void zqdevparamwrap::parseChannelRights(QJsonObject rights)
{
    for (ChannelAbility *c : qAsConst(m_chnInfo)) {
        c->groupRight = 0;
        c->userRight = kAllUserRights;
    }
    const auto apply = [](ChannelAbility *c, const QJsonObject &right) {
        const QJsonValue user = right.value(QLatin1String("UserRight"));
        c->userRight = user.isUndefined() ? kAllUserRights : quint32(qint64(user.toDouble()));
        const QString group = right.value(QLatin1String("GroupRight")).toString();
        if (group.isEmpty())
            c->groupRight = 0;
        else if (group == QLatin1String("members"))
            c->groupRight = 1;
        else if (group == QLatin1String("administrators"))
            c->groupRight = 2;
    };
    if (rights.value(QLatin1String("is_nch")).toBool()) {
        for (const QJsonValue &entry : rights.value(QLatin1String("chn_info")).toArray()) {
            const QJsonObject info = entry.toObject();
            if (!info.contains(QLatin1String("chn")))
                continue;
            const double chn = info.value(QLatin1String("chn")).toDouble(-1);
            if (chn < 0 || chn >= m_chnInfo.size())
                continue;
            apply(m_chnInfo.at(int(chn)), info.value(QLatin1String("right")).toObject());
        }
    } else {
        const QJsonObject right = rights.value(QLatin1String("right")).toObject();
        for (ChannelAbility *c : qAsConst(m_chnInfo))
            apply(c, right);
    }
}

quint32 zqdevparamwrap::ctrlArrayWord(int element) const
{
    const QJsonValue v = m_LoginRsp.value(QLatin1String("ControlBitArray"));
    if (!v.isArray() || element < 0)
        return 0;
    const QJsonArray array = v.toArray();
    if (element >= array.size())
        return 0;
    const QJsonValue word = array.at(element);
    return word.isDouble() ? quint32(qint64(word.toDouble())) : 0;
}

bool zqdevparamwrap::isCtrlBit(int kind, int bit) const
{
    static const char *const kWords[] = {"ControlBit", "ControlBit2", "PageControl", "PageControl2"};
    if (kind >= CtrlBit && kind <= PageControl2)
        return replyBit(kWords[kind], bit);
    if (kind != CtrlBitArray || bit < 0)
        return false;
    const QJsonValue v = m_LoginRsp.value(QLatin1String("ControlBitArray"));
    if (!v.isArray())
        return false;
    qDebug() << "zqdevparamwrap::isCtrlBit" << "ControlBitArray size" << v.toArray().size();
    return (ctrlArrayWord(bit / 32) >> (bit % 32)) & 1u;
}
