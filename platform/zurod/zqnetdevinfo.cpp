#include "zqnetdevinfo.h"

#include "zqnetproto.h"
#include "zqnetutil.h"

#include <cstring>
#include <string>

namespace {

using F = zqnetdevinfo::field;
using K = zqnetdevinfo::Kind;

std::vector<F> makeFields()
{
    std::vector<F> f = {
        {"dev_type", 0, K::U64, 0, 0},
        {"DevVer", 8, K::Text, 36, 0},
        {"DeviceName", 44, K::Text, 36, 0},
        {"MacAddr", 80, K::Text, 36, 0},
        {"DeviceID", 116, K::U32, 0, 0},
        {"UserSetRight", 120, K::U32, 0, 0},
        {"PreviewChannel", 124, K::U32, 0, 0},
        {"PlayBackChannel", 128, K::U32, 0, 0},
        {"BackupChannel", 132, K::U32, 0, 0},
        {"PtzControlChannel", 136, K::U32, 0, 0},
        {"UserPreview", 140, K::U8, 0, 0},
        {"UserPlayBack", 141, K::U8, 0, 0},
        {"UserBackup", 142, K::U8, 0, 0},
        {"UserPtzControl", 143, K::U8, 0, 0},
        {"UserKey", 160, K::U32, 0, 0},
        {"TotalFPS", 164, K::U16, 0, 0},
        {"ChannelNum", 166, K::U8, 0, 0},
        {"VideoFormat", 167, K::U8, 0, 0},
        {"AlarmInNum", 168, K::U8, 0, 0},
        {"AlarmOutNum", 169, K::U8, 0, 0},
        {"AIAnalyzeCap", 170, K::U8, 0, 0},
        {"AIAnalyzeChannels", 171, K::U8, 0, 0},
        {"SerialNum", 172, K::U8, 0, 0},
        {"ISAdmin", 173, K::U8, 0, 0},
        {"AudioNum", 174, K::U8, 0, 0},
        {"ResolutioFrameFix", 175, K::U8, 0, 0},
        {"PreviewOff", 176, K::U8, 0, 0},
        {"VideoCoverNum", 177, K::U8, 0, 0},
        {"SupportSpot", 178, K::U8, 0, 0},
        {"SubStreamMin", 179, K::U8, 0, 0},
        {"SubStreamMax", 180, K::U8, 0, 0},
        {"PlatformSupport", 181, K::U8, 0, 0},
        {"ChnInfoSize", 182, K::U16, 0, 0},
        {"SubStreamRestrict", 184, K::U8, 0, 0},
        {"DualtalkShowTag", 185, K::U8, 0, 0},
        {"RouterShowTag", 186, K::U8, 0, 0},
        {"LANShowTag", 187, K::U8, 0, 0},
        {"PlatFormShowTag", 188, K::U32, 0, 0},
        {"ProductName", 192, K::Text, 24, 0},
        {"PlatFormSwitch", 216, K::U32, 0, 0},
        {"VideoActivateSwitch", 220, K::U8, 0, 0},
        {"MotionMode", 221, K::U8, 0, 0},
        {"ResolutionMode", 222, K::U8, 0, 0},
        {"HidePhonePage", 223, K::U8, 0, 0},
        {"UpgradeType", 224, K::U8, 0, 0},
        {"ElecLockFlag", 225, K::U8, 0, 0},
        {"TotalFPS_960", 226, K::U16, 0, 0},
        {"WifiStatus", 228, K::Bits, 1, 0},
        {"RtspPageEnable", 228, K::Bits, 1, 1},
        {"FtpPageFlag", 228, K::Bits, 1, 2},
        {"c32PasswordFlag", 228, K::Bits, 1, 3},
        {"FennoxDevStatusFlag", 228, K::Bits, 1, 4},
        {"FileSystemFlag", 228, K::Bits, 1, 5},
        {"BriskoP2pUidFlag", 228, K::Bits, 1, 6},
        {"EmailFlagSwitch", 228, K::Bits, 1, 7},
        {"EmailScheduleFlag", 229, K::Bits, 1, 0},
        {"PtzHiddenFlag", 229, K::Bits, 1, 1},
        {"c3GFlagSwitch", 229, K::Bits, 1, 2},
        {"c3GFlag", 229, K::Bits, 1, 3},
        {"RecordTypeFlag", 229, K::Bits, 1, 4},
        {"SystemIDCtrl", 229, K::Bits, 1, 5},
        {"FtpPcSendFlag", 229, K::Bits, 1, 6},
        {"CloudStorageFlag", 229, K::Bits, 1, 7},
        {"AutoMaintenance", 230, K::Bits, 1, 0},
        {"CloudSGSerSwitch", 230, K::Bits, 4, 1},
        {"ShieldColorSetFlag", 230, K::Bits, 1, 5},
        {"IntelligentAnalysis", 230, K::Bits, 1, 6},
        {"RemoteUpgradeMode", 230, K::Bits, 1, 7},
        {"CloudeSGType", 231, K::Bits, 4, 0},
        {"CloudeStorageMode", 231, K::Bits, 1, 4},
        {"VBRFlag", 231, K::Bits, 1, 5},
        {"RemoteFtpUpgradeSupport", 231, K::Bits, 1, 6},
        {"MainStreamMutex", 231, K::Bits, 1, 7},
        {"NewAapterQTParamFlag", 232, K::Bits, 1, 0},
        {"PtzSupported", 232, K::Bits, 1, 1},
        {"PasswordSwitch", 232, K::Bits, 2, 2},
        {"NvrFlag", 232, K::Bits, 2, 4},
        {"MaintainUserEnabled", 232, K::Bits, 1, 6},
        {"MaxPOENum", 233, K::U8, 0, 0},
        {"UiType", 234, K::U8, 0, 0},
        {"ChipNum", 235, K::U8, 0, 0},
        {"ProtocolType", 236, K::U32, 0, 0},
        {"showVersionFlag", 240, K::Bits, 1, 5},
        {"pppoeFlag", 240, K::Bits, 1, 7},
        {"hybirdDVRFlag", 244, K::Bits, 4, 0},
        {"customProtolFlag", 244, K::Bits, 1, 5},
        {"AnalogChNum", 245, K::U8, 0, 0},
        {"ZeroChFlag", 247, K::Bits, 1, 1},
        {"GetAlarmChns", 247, K::Bits, 1, 2},
        {"CoaxialFlag", 247, K::Bits, 1, 3},
        {"eSATAEnabled", 247, K::Bits, 4, 4},
        {"p2pId", 248, K::Text, 34, 0},
        {"PlaybackType", 282, K::U8, 0, 0},
        {"PushType", 283, K::U8, 0, 0},
        {"RemoteSearchLogFlag", 286, K::U8, 0, 0},
        {"HkDomeFlag", 287, K::Bits, 1, 1},
        {"NewEmailTest", 287, K::Bits, 1, 4},
        {"UserNameFlag", 287, K::Bits, 1, 5},
        {"PreviewChannel_EX", 288, K::Words8, 0, 0},
        {"PlayBackChannel_EX", 320, K::Words8, 0, 0},
        {"BackupChannel_EX", 352, K::Words8, 0, 0},
        {"PtzControlChannel_Ex", 384, K::Words8, 0, 0},
        {"PageControl", 416, K::U32, 0, 0},
        {"FishEye/isFishEye", 420, K::U8, 0, 0},
        {"FishEye/isSupportHard_dec", 421, K::U8, 0, 0},
        {"FishEye/curShowMode", 422, K::U8, 0, 0},
        {"FishEye/curStreamNum", 423, K::U8, 0, 0},
        {"FishEye/fishEyeflag", 424, K::U8, 0, 0},
        {"PreviewNum", 430, K::U8, 0, 0},
        {"DefualtStream", 431, K::U8, 0, 0},
        {"PageControl2", 432, K::U32, 0, 0},
        {"autoFocus/mixZoomPosition", 436, K::U32, 0, 0},
        {"autoFocus/maxZoomPosition", 440, K::U32, 0, 0},
        {"autoFocus/mixFocusPosition", 444, K::U32, 0, 0},
        {"autoFocus/maxFocusPosition", 448, K::U32, 0, 0},
        {"autoFocus/PTZVersion", 452, K::U8, 0, 0},
        {"WizardFlag", 460, K::Bits, 1, 0},
        {"PirAreaMode", 461, K::U8, 0, 0},
        {"TalkMode", 462, K::U8, 0, 0},
        {"ControlBit", 464, K::U32, 0, 0},
        {"ControlBit2", 500, K::U32, 0, 0},
        {"ClientAutoLogoutTime", 508, K::U32, 0, 0},
        {"MaxCloudVideoUploadNum", 512, K::U8, 0, 0},
        {"UserId", 513, K::U8, 0, 0},
        {"PreviewCovert", 516, K::Words8, 0, 0},
        {"PushInfoType", 548, K::U32, 0, 0},
        {"ControlBitArray", 552, K::Words8, 0, 0},
        {"SupportEncAbility", 584, K::U32, 0, 0},
        {"device_type", 588, K::Text, 36, 0},
        {"SerialNumber", 624, K::Text, 96, 0},
        {"MaxCloudPictureUploadNum", 720, K::U8, 0, 0},
        {"MaxFtpVideoUploadNum", 721, K::U8, 0, 0},
        {"MaxFtpPictureUploadNum", 722, K::U8, 0, 0},
        {"sys_channel_num", 724, K::U32, 0, 0},
        {"SupportedModifIpcNetmode", 728, K::U32, 0, 0},
        {"DeviceName2", 736, K::Text, 128, 0},
        {"mobileRemoteSettingProtocol", 864, K::U32, 0, 0},
        {"SupportRecordTypes", 868, K::U32, 0, 0},
        {"https_port", 872, K::U32, 0, 0},
        {"http_api_version", 876, K::Text, 16, 0},
        {"support_http_api_config_net", 892, K::U8, 0, 0},
    };
    return f;
}

const Json::Value &memberAt(const Json::Value &info, const char *key)
{
    const char *slash = std::strchr(key, '/');
    if (!slash)
        return zqnetutil::jsonMember(info, key);
    const std::string outer(key, size_t(slash - key));
    return zqnetutil::jsonMember(zqnetutil::jsonMember(info, outer.c_str()), slash + 1);
}

uint64_t unsignedValue(const Json::Value &v)
{
    if (v.isUInt64())
        return v.asUInt64();
    if (v.isInt64())
        return uint64_t(v.asInt64());
    if (v.isBool())
        return v.asBool() ? 1 : 0;
    return 0;
}

}  // namespace

const std::vector<zqnetdevinfo::field> &zqnetdevinfo::fields()
{
    static const std::vector<field> table = makeFields();
    return table;
}

void zqnetdevinfo::fill(const Json::Value &info, uint8_t *block)
{
    for (const field &f : fields()) {
        const Json::Value &v = memberAt(info, f.key);
        if (v.isNull())
            continue;
        uint8_t *p = block + f.offset;
        switch (f.kind) {
        case U8:
            *p = uint8_t(unsignedValue(v));
            break;
        case U16:
            zqnp::putU16(p, uint16_t(unsignedValue(v)));
            break;
        case U32:
            zqnp::putU32(p, uint32_t(unsignedValue(v)));
            break;
        case U64:
            zqnp::putU64(p, unsignedValue(v));
            break;
        case Text:
            if (v.isString())
                zqnetutil::setField(reinterpret_cast<char *>(p), f.width, v.asString());
            break;
        case Bits: {
            const uint8_t mask = uint8_t(((1u << f.width) - 1u) << f.shift);
            *p = uint8_t((*p & ~mask) | ((uint8_t(unsignedValue(v)) << f.shift) & mask));
            break;
        }
        case Words8:
            if (v.isArray())
                for (Json::ArrayIndex i = 0; i < 8 && i < v.size(); ++i)
                    zqnp::putU32(p + 4 * i, uint32_t(unsignedValue(v[i])));
            break;
        }
    }
}
