#include "zqdevparamwrap.h"

#include "deviceiteminfo.h"

#include <QDebug>

namespace {

constexpr int kCustomerFlag2 = 2;
constexpr int kCustomerFlag5 = 5;
constexpr int kSdkKindOnvif = 3;
constexpr int kStreamMain = 0;
constexpr int kStreamSub = 1;
constexpr int kStreamMobile = 2;
constexpr int kTalkModeAnalogue = 4;
constexpr int kPreviewNumModelCap = 8;

// Customer-variant model lists.
const char kNoRedBlueLightModel[] = "NP-R800";
const char *const kNoAlarmInModels[] = {"NP-S100", "NP-S110"};
const char *const kPreviewSettingModels[] = {"NP-N404", "NP-N408", "NP-N416", "NP-N432", "NP-N464",
                                             "NP-D404", "NP-D408", "NP-D416", "NP-H404", "NP-H408"};
struct ModelCode
{
    quint32 highType;
    quint32 lowType;
};
// Models that keep one stream on the playback page.
constexpr ModelCode kNoHdSdModels[] = {{0x5A530000u, 0x00000201u}, {0x5A530000u, 0x00000202u},
                                       {0x5A530000u, 0x00000203u}, {0x5A540000u, 0x00000201u},
                                       {0x5A540000u, 0x00000202u}, {0x5A540000u, 0x00000203u}};
// Models whose live view offers eight windows whatever they report.
constexpr ModelCode kPreviewNum8Models[] = {{0x5A550000u, 0x00000301u}, {0x5A560000u, 0x00000302u}};

template <size_t N>
bool isOneOf(const QString &name, const char *const (&list)[N])
{
    for (const char *entry : list) {
        if (name == QLatin1String(entry))
            return true;
    }
    return false;
}

template <size_t N>
bool isOneOf(quint32 high, quint32 low, const ModelCode (&list)[N])
{
    for (const ModelCode &code : list) {
        if (code.highType == high && code.lowType == low)
            return true;
    }
    return false;
}

} // namespace

// --- Per-channel record fields ---

int zqdevparamwrap::getChState(int ch) const
{
    return inList(ch) ? int(m_chnInfo.at(ch)->state) : int(ChStateUnknown);
}

int zqdevparamwrap::getChRecordState(int ch) const
{
    return inList(ch) ? m_chnInfo.at(ch)->recordState : -1;
}

bool zqdevparamwrap::isChnHideInstantPlayback(int ch) const
{
    return inList(ch) && m_chnInfo.at(ch)->hideInstantPlayback;
}

bool zqdevparamwrap::isChnLiveViewRight(int ch) const
{
    return inList(ch) && (m_chnInfo.at(ch)->userRight & (1u << 0));
}

bool zqdevparamwrap::isChnPlaybackRight(int ch) const
{
    return inList(ch) && (m_chnInfo.at(ch)->userRight & (1u << 1));
}

bool zqdevparamwrap::isChnUserRightBit3(int ch) const
{
    return inList(ch) && (m_chnInfo.at(ch)->userRight & (1u << 3));
}

int zqdevparamwrap::getChPtzRightVersion(int ch) const
{
    return inList(ch) && (m_chnInfo.at(ch)->userRight & (1u << 4)) ? m_chnInfo.at(ch)->ptzVersion : 0;
}

bool zqdevparamwrap::isChnShowTimeFormat(int ch) const
{
    return inList(ch) && m_chnInfo.at(ch)->showTimeFormat;
}

bool zqdevparamwrap::isChnAlarmActive(int ch, int alarmType) const
{
    const ChannelAbility *c = chnInfo(ch);
    if (!c)
        return false;
    switch (alarmType) {
    case kAlarmMotion:
        return c->motionAlarm;
    case kAlarmIo:
        return c->ioAlarm;
    case kAlarmPir:
        return c->pirAlarm;
    case kAlarmType213:
        return c->alarm7;
    case kAlarmType194:
        return c->alarm8;
    default:
        return false;
    }
}

bool zqdevparamwrap::isChnSupport3DPtz(int ch) const { return inList(ch) && m_chnInfo.at(ch)->ptz3D; }
int zqdevparamwrap::isChnSupportBabyMode(int ch) const { return inList(ch) ? m_chnInfo.at(ch)->babyMode : 0; }
bool zqdevparamwrap::isChnSupportColor(int ch) const { return inList(ch) && m_chnInfo.at(ch)->color; }
bool zqdevparamwrap::isChnSupportDistance(int ch) const { return inList(ch) && m_chnInfo.at(ch)->distance; }

bool zqdevparamwrap::isChnSupportStitching(int ch) const { return isChnSupportDistance(ch); }
bool zqdevparamwrap::isChnDoorStatus(int ch) const { return inList(ch) && m_chnInfo.at(ch)->doorStatus; }
int zqdevparamwrap::isChnSupportMirrorH(int ch) const { return inList(ch) ? m_chnInfo.at(ch)->mirrorHorizontal : 0; }
int zqdevparamwrap::isChnSupportMirrorV(int ch) const { return inList(ch) ? m_chnInfo.at(ch)->mirrorVertical : 0; }
int zqdevparamwrap::isChnSupportLullaby(int ch) const { return inList(ch) ? m_chnInfo.at(ch)->lullaby : 0; }
bool zqdevparamwrap::isChnSupportPlateScene(int ch) const { return inList(ch) && m_chnInfo.at(ch)->plateSceneControl; }
int zqdevparamwrap::isChnSupportPrivacy(int ch) const { return inList(ch) ? m_chnInfo.at(ch)->privacy : 0; }
bool zqdevparamwrap::isChnSupportPtz(int ch) const { return inList(ch) && m_chnInfo.at(ch)->ptz; }
bool zqdevparamwrap::isChnSupportRegionFocus(int ch) const { return inList(ch) && m_chnInfo.at(ch)->regionFocus; }

bool zqdevparamwrap::isChnSupportPanorama(int ch) const
{
    const ChannelAbility *c = chnInfo(ch);
    if (!c || !c->panorama)
        return false;
    return !(deviceSharedFromOther() && c->groupRight == 0 && !(c->userRight & (1u << 4)));
}

bool zqdevparamwrap::isZeroChannel(int ch) const
{
    return m_hasZeroChannel && ch >= 0 && ch == m_chnInfo.size() - 1;
}

// --- Device-level queries ---

QString zqdevparamwrap::getUpgradeMode() const
{
    const QJsonArray array = m_LoginRsp.value(QLatin1String("ControlBitArray")).toArray();
    if (array.isEmpty())
        return QStringLiteral("srp6");
    if (array.size() >= 2 && (ctrlArrayWord(1) & (1u << 8)))
        return QStringLiteral("srp6");
    return QStringLiteral("normal");
}

bool zqdevparamwrap::getHttpsPort(quint16 *port) const
{
    const QJsonValue v = m_LoginRsp.value(QLatin1String("https_port"));
    if (v.isUndefined() || v.isNull())
        return false;
    if (port)
        *port = quint16(v.toInt());
    return true;
}

bool zqdevparamwrap::hasHttpApiVersion() const
{
    const QJsonValue v = m_LoginRsp.value(QLatin1String("http_api_version"));
    return !v.isUndefined() && !v.isNull();
}

bool zqdevparamwrap::getPreviewNum(int *num) const
{
    int value = 0;
    bool result = true;
    const int previewNum = replyInt("PreviewNum");
    if (customerFlag(kCustomerFlag2) && isOneOf(replyWord("HighType"), replyWord("LowType"), kPreviewNum8Models)) {
        value = kPreviewNumModelCap;
    } else if (previewNum == 0) {
        value = replyInt("ChannelNum");
        result = false;
    } else {
        value = previewNum;
    }
    if (num)
        *num = value;
    return result;
}

bool zqdevparamwrap::isPreviewSettingModel() const
{
    if (!customerFlag(kCustomerFlag2))
        return false;
    return m_modelFamilyFlag || isOneOf(m_DeviceNameType, kPreviewSettingModels);
}

int zqdevparamwrap::getPtzVersion() const
{
    if (m_isApiDev)
        return 0;
    return m_LoginRsp.value(QLatin1String("autoFocus")).toObject().value(QLatin1String("PTZVersion")).toInt();
}

bool zqdevparamwrap::isSupportPlaybackNewRecDetail() const
{
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_playback_new_rec_detail")).toBool();
    return replyBit("ControlBit2", 7);
}

bool zqdevparamwrap::getUserSetRight() const { return m_isApiDev || replyBit("UserSetRight", 9); }
bool zqdevparamwrap::isSkipDevPermission() const { return m_isApiDev || isCtrlBit(CtrlBitArray, 41); }
bool zqdevparamwrap::isCtrlArrayBit23() const { return m_isApiDev || isCtrlBit(CtrlBitArray, 23); }
bool zqdevparamwrap::isCtrlArrayBit139() const { return m_isApiDev || isCtrlBit(CtrlBitArray, 139); }
bool zqdevparamwrap::isPageControl2Bit3() const { return m_isApiDev || replyBit("PageControl2", 3); }

bool zqdevparamwrap::isIpcControlBit2() const
{
    return m_isApiDev || !isIpc() || replyBit("ControlBit", 2);
}

bool zqdevparamwrap::isSupportFaceConfig() const
{
    if (m_modelFlag[11])
        return false;
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_face_config")).toBool();
    return ctrlArrayWord(0) & (1u << 6);
}

bool zqdevparamwrap::isSupportFaceConfigEx() const
{
    if (m_modelFlag[11])
        return false;
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_face_config")).toBool();
    return ctrlArrayWord(0) & (1u << 7);
}

bool zqdevparamwrap::isSupportHumanVehicleSearch() const
{
    if (m_modelFlag[11])
        return false;
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_human_vehicle_search")).toBool();
    return ctrlArrayWord(1) & 1u;
}

bool zqdevparamwrap::isSupportIeDownSnap() const
{
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_ie_down_snap")).toBool();
    return ctrlArrayWord(0) & (1u << 11);
}

bool zqdevparamwrap::isSupportCtrlArray3Bit11() const
{
    if (m_isApiDev || m_LoginRsp.value(QLatin1String("ControlBitArray")).toArray().isEmpty())
        return false;
    return (ctrlArrayWord(3) & (1u << 11)) || m_modelGroupFlagB;
}

bool zqdevparamwrap::isSupportFtpUpgrade() const
{
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_ftp_upgrade")).toBool();
    const bool on = replyInt("RemoteFtpUpgradeSupport") != 0 && replyInt("ISAdmin") != 0;
    if (on)
        qDebug() << "zqdevparamwrap::isSupportFtpUpgrade" << "support ftp upgrade";
    return on;
}

bool zqdevparamwrap::isSupportHttpUpgrade() const
{
    if (customerFlag(kCustomerFlag2))
        return true;
    const bool on = replyBit("ControlBit", 25);
    qDebug() << "zqdevparamwrap::isSupportHttpUpgrade" << "support http upgrade 000 :" << on;
    if (on)
        qDebug() << "zqdevparamwrap::isSupportHttpUpgrade" << "support http upgrade";
    return on;
}

bool zqdevparamwrap::isSupportPirRecord() const
{
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_pir_record")).toBool();
    const bool bit5 = customerFlag(kCustomerFlag5)
                      || (customerFlag(kCustomerFlag2) && m_devType == kDevTypeNvr && !m_modelFlag[2]);
    return replyBit("PageControl2", bit5 ? 5 : 12);
}

bool zqdevparamwrap::isSupportRemoteLogSearch() const
{
    if (m_isApiDev)
        return true;
    return m_LoginRsp.value(QLatin1String("RemoteSearchLogFlag")).toBool() && replyBit("UserSetRight", 4);
}

bool zqdevparamwrap::isSupportReversePlay() const
{
    if (m_isApiDev)
        return m_supportBackwardPlay;
    return !isIpc() && replyBit("ControlBit2", 1);
}

bool zqdevparamwrap::isSupportSmartRecord() const
{
    if (m_isApiDev)
        return m_LoginRsp.value(QLatin1String("support_smart_record")).toBool();
    return replyBit("ControlBit", 28);
}

bool zqdevparamwrap::isSupportTalkback() const
{
    if (customerFlag(kCustomerFlag5) && !isIpc())
        return false;
    if (m_isApiDev)
        return !m_LoginRsp.value(QLatin1String("talkback")).toString().isEmpty();
    return replyInt("DualtalkShowTag") != 0;
}

bool zqdevparamwrap::isSupportAlarmIn() const
{
    if (m_isApiDev)
        return !isOneOf(m_DeviceNameType, kNoAlarmInModels);
    if (replyInt("AlarmInNum") != 0)
        return true;
    for (int ch = qMax(replyInt("AnalogChNum"), 0); ch < m_chnInfo.size(); ++ch) {
        if (abilityBit(ch, 9))
            return true;
    }
    return false;
}

bool zqdevparamwrap::isHdSdStreamModel() const
{
    return m_devType == kDevTypeDvrHd && customerFlag(kCustomerFlag2)
           && !isOneOf(replyWord("HighType"), replyWord("LowType"), kNoHdSdModels);
}

// --- Per-channel queries with two branches ---

bool zqdevparamwrap::abilityBit(int ch, int bit) const
{
    return inList(ch) && bit >= 0 && bit < 32 && ((m_chnInfo.at(ch)->abilityWord >> bit) & 1u);
}

bool zqdevparamwrap::isChnMainStreamOnly(int ch) const
{
    return !m_isApiDev && inList(ch) && m_chnInfo.at(ch)->mainStreamOnly == 1;
}

bool zqdevparamwrap::isChnSupportMainStream(int ch) const
{
    if (!inList(ch))
        return false;
    if (isIpc())
        return true;
    return m_isApiDev ? m_chnInfo.at(ch)->mainStream == 1 : abilityBit(ch, 0);
}

bool zqdevparamwrap::isChnSupportSubStream(int ch) const
{
    if (!inList(ch))
        return false;
    if (isIpc())
        return true;
    return m_isApiDev ? m_chnInfo.at(ch)->subStream == 1 : abilityBit(ch, 1);
}

bool zqdevparamwrap::isChnSupportMobileStream(int ch) const
{
    if (!inList(ch))
        return false;
    if (m_isApiDev)
        return m_chnInfo.at(ch)->mobileStream == 1;
    if (isIpc())
        return !replyBit("PageControl2", 6);
    return isIpChannel(ch) && abilityBit(ch, 2);
}

bool zqdevparamwrap::isIpChannel(int ch) const
{
    const int analog = replyInt("AnalogChNum");
    const bool hasIpChannels = m_devType == kDevTypeNvr || m_devType == kDevTypeIpc || replyInt("ChannelNum") != analog;
    return hasIpChannels && ch >= analog;
}

bool zqdevparamwrap::isChnAutoConnect(int ch) const
{
    if (m_isApiDev)
        return true;
    if (!isIpChannel(ch) || !inList(ch) || !abilityBit(ch, 25))
        return !m_modelFamilyFlag;
    return m_chnInfo.at(ch)->autoConnect != 0;
}

int zqdevparamwrap::isChnSupportAudioAlarm(int ch) const
{
    if (!inList(ch))
        return 0;
    if (m_isApiDev)
        return m_chnInfo.at(ch)->siren;
    return isIpc() ? replyBit("PageControl2", 28) : abilityBit(ch, 27);
}

int zqdevparamwrap::isSupportFloodLight(int ch) const
{
    if (isZeroChannel(ch))
        return 0;
    if (m_isApiDev)
        return inList(ch) ? m_chnInfo.at(ch)->floodlight : 0;
    if (isKind0())
        return isIpc() ? replyBit("PageControl2", 27) : abilityBit(ch, 26);
    if (m_sdkType == kSdkKindOnvif)
        return m_abilityNames.contains(QJsonValue(QLatin1String("FloodLight")));
    return 0;
}

int zqdevparamwrap::isSupportRedBlueLight(int ch) const
{
    if (customerFlag(kCustomerFlag2) && m_DeviceNameType == QLatin1String(kNoRedBlueLightModel))
        return 0;
    if (m_isApiDev)
        return inList(ch) ? m_chnInfo.at(ch)->redBlueLight : 0;
    if (isIpc()) {
        if (isKind0())
            return (ctrlArrayWord(4) >> 28) & 1u;
        if (m_sdkType == kSdkKindOnvif)
            return m_abilityNames.contains(QJsonValue(QLatin1String("RedBlueLight")));
        return 0;
    }
    if (!inList(ch))
        return 0;
    const quint8 *w = m_chnInfo.at(ch)->abilityWords2;
    const quint32 first = quint32(w[0]) | quint32(w[1]) << 8 | quint32(w[2]) << 16 | quint32(w[3]) << 24;
    return (first >> 13) & 1u;
}

bool zqdevparamwrap::isChnPtzShown(int ch) const
{
    if (isIpc())
        return !m_LoginRsp.value(QLatin1String("PtzHiddenFlag")).toBool();
    return abilityBit(ch, 10);
}

bool zqdevparamwrap::isFishEye(int ch) const
{
    if (isZeroChannel(ch))
        return false;
    if (m_isApiDev)
        return inList(ch) && m_chnInfo.at(ch)->fisheye == 1;
    if (isIpc())
        return m_LoginRsp.value(QLatin1String("FishEye")).toObject().value(QLatin1String("isFishEye")).toInt() != 0;
    return abilityBit(ch, 19);
}

bool zqdevparamwrap::isSupportRecordTag(int ch) const
{
    if (!inList(ch))
        return false;
    switch (m_chnInfo.at(ch)->recordTag) {
    case 1:
        return true;
    case 2:
        return m_LoginRsp.value(QLatin1String("support_record_tag")).toBool();
    default:
        return false;
    }
}

bool zqdevparamwrap::isSupportTalk(int ch, bool checkCloud) const
{
    if (customerFlag(kCustomerFlag5) && !isIpc())
        return false;
    if (m_isApiDev) {
        if (checkCloud && device() && !deviceIsCloud() && isIpc())
            return false;
        const ChannelAbility *c = chnInfo(ch);
        return c && (c->userRight & (1u << 2)) && (c->talkHalf == 1 || c->talkFull == 1);
    }
    if (isIpc())
        return replyInt("DualtalkShowTag") != 0;
    if (isZeroChannel(ch))
        return false;
    if (ch >= replyInt("AnalogChNum"))
        return abilityBit(ch, 28) || abilityBit(ch, 29);
    return replyInt("TalkMode") == kTalkModeAnalogue && ch < replyInt("AudioNum");
}

QString zqdevparamwrap::getTalkMode(int *mode, int ch) const
{
    int value = 0;
    QString text;
    if (m_isApiDev) {
        if (ch == -1) {
            text = QStringLiteral("old mode");
        } else {
            value = 1;
            text = inList(ch) && m_chnInfo.at(ch)->talkFull == 1 ? QStringLiteral("full duplex")
                                                                   : QStringLiteral("half duplex");
        }
    } else {
        value = replyInt("TalkMode");
        if (value == 0 || value == 3) {
            text = QStringLiteral("old mode");
        } else if (value == kTalkModeAnalogue) {
            text = QStringLiteral("analogue audio");
        } else if (isIpc()) {
            if (mode)
                *mode = value;
            return value == 1 ? QStringLiteral("half duplex") : QStringLiteral("full duplex");
        }
        if (ch >= replyInt("AnalogChNum") && (abilityBit(ch, 28) || abilityBit(ch, 29))) {
            value = 1;
            text = QStringLiteral("half duplex");
        }
    }
    if (mode)
        *mode = value;
    return text;
}

int zqdevparamwrap::getValidStreamType(int ch, int type) const
{
    if (ch < 0 || ch >= m_chnInfo.size())
        return type;
    const bool main = isChnSupportMainStream(ch);
    const bool sub = isChnSupportSubStream(ch);
    switch (type) {
    case kStreamSub:
        return sub ? kStreamSub : main ? kStreamMain : kStreamMobile;
    case kStreamMain:
        return main ? kStreamMain : sub ? kStreamSub : kStreamMobile;
    case kStreamMobile:
        if (isChnSupportMobileStream(ch))
            return kStreamMobile;
        return main ? kStreamMain : kStreamSub;
    default:
        return type;
    }
}

QString zqdevparamwrap::streamTypeName(int type)
{
    switch (type) {
    case kStreamMain:
        return QStringLiteral("main stream");
    case kStreamMobile:
        return QStringLiteral("mobile stream");
    default:
        return QStringLiteral("sub stream");
    }
}
