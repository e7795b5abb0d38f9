#include "wrapper_devinfo.h"

#include "wrapper_json.h"

// ---- The record ---------------------------------------------------------------------------------------------

namespace {

enum class Kind : uint8_t { U8, U16, U32, U64, Text, Bits, Words8 };

struct Field
{
    const char *key;
    const char *object;  // the nested object that holds the key, or null
    uint16_t offset;
    Kind kind;
    uint8_t width;  // Text: bytes up to the next field read; Bits: number of bits
    uint8_t shift;  // Bits: lowest bit
};

// Keys read straight from the block. "UiType", "p2pId" and the HTTP API keys follow their own rules below.
const Field kFields[] = {
    {"DevVer", nullptr, 8, Kind::Text, 36, 0},
    {"DeviceName", nullptr, 44, Kind::Text, 36, 0},
    {"MacAddr", nullptr, 80, Kind::Text, 36, 0},
    {"DeviceID", nullptr, 116, Kind::U32, 0, 0},
    {"UserSetRight", nullptr, 120, Kind::U32, 0, 0},
    {"PreviewChannel", nullptr, 124, Kind::U32, 0, 0},
    {"PlayBackChannel", nullptr, 128, Kind::U32, 0, 0},
    {"BackupChannel", nullptr, 132, Kind::U32, 0, 0},
    {"PtzControlChannel", nullptr, 136, Kind::U32, 0, 0},
    {"UserPreview", nullptr, 140, Kind::U8, 0, 0},
    {"UserPlayBack", nullptr, 141, Kind::U8, 0, 0},
    {"UserBackup", nullptr, 142, Kind::U8, 0, 0},
    {"UserPtzControl", nullptr, 143, Kind::U8, 0, 0},
    {"UserKey", nullptr, 160, Kind::U32, 0, 0},
    {"TotalFPS", nullptr, 164, Kind::U16, 0, 0},
    {"VideoFormat", nullptr, 167, Kind::U8, 0, 0},
    {"AlarmInNum", nullptr, 168, Kind::U8, 0, 0},
    {"AlarmOutNum", nullptr, 169, Kind::U8, 0, 0},
    {"AIAnalyzeCap", nullptr, 170, Kind::U8, 0, 0},
    {"AIAnalyzeChannels", nullptr, 171, Kind::U8, 0, 0},
    {"SerialNum", nullptr, 172, Kind::U8, 0, 0},
    {"ISAdmin", nullptr, 173, Kind::U8, 0, 0},
    {"AudioNum", nullptr, 174, Kind::U8, 0, 0},
    {"ResolutioFrameFix", nullptr, 175, Kind::U8, 0, 0},
    {"PreviewOff", nullptr, 176, Kind::U8, 0, 0},
    {"VideoCoverNum", nullptr, 177, Kind::U8, 0, 0},
    {"SupportSpot", nullptr, 178, Kind::U8, 0, 0},
    {"SubStreamMin", nullptr, 179, Kind::U8, 0, 0},
    {"SubStreamMax", nullptr, 180, Kind::U8, 0, 0},
    {"PlatformSupport", nullptr, 181, Kind::U8, 0, 0},
    {"ChnInfoSize", nullptr, 182, Kind::U16, 0, 0},
    {"SubStreamRestrict", nullptr, 184, Kind::U8, 0, 0},
    {"DualtalkShowTag", nullptr, 185, Kind::U8, 0, 0},
    {"RouterShowTag", nullptr, 186, Kind::U8, 0, 0},
    {"LANShowTag", nullptr, 187, Kind::U8, 0, 0},
    {"PlatFormShowTag", nullptr, 188, Kind::U32, 0, 0},
    {"ProductName", nullptr, 192, Kind::Text, 24, 0},
    {"PlatFormSwitch", nullptr, 216, Kind::U32, 0, 0},
    {"VideoActivateSwitch", nullptr, 220, Kind::U8, 0, 0},
    {"MotionMode", nullptr, 221, Kind::U8, 0, 0},
    {"ResolutionMode", nullptr, 222, Kind::U8, 0, 0},
    {"HidePhonePage", nullptr, 223, Kind::U8, 0, 0},
    {"UpgradeType", nullptr, 224, Kind::U8, 0, 0},
    {"ElecLockFlag", nullptr, 225, Kind::U8, 0, 0},
    {"TotalFPS_960", nullptr, 226, Kind::U16, 0, 0},
    {"WifiStatus", nullptr, 228, Kind::Bits, 1, 0},
    {"RtspPageEnable", nullptr, 228, Kind::Bits, 1, 1},
    {"FtpPageFlag", nullptr, 228, Kind::Bits, 1, 2},
    {"c32PasswordFlag", nullptr, 228, Kind::Bits, 1, 3},
    {"FennoxDevStatusFlag", nullptr, 228, Kind::Bits, 1, 4},
    {"FileSystemFlag", nullptr, 228, Kind::Bits, 1, 5},
    {"BriskoP2pUidFlag", nullptr, 228, Kind::Bits, 1, 6},
    {"EmailFlagSwitch", nullptr, 228, Kind::Bits, 1, 7},
    {"EmailScheduleFlag", nullptr, 229, Kind::Bits, 1, 0},
    {"PtzHiddenFlag", nullptr, 229, Kind::Bits, 1, 1},
    {"c3GFlagSwitch", nullptr, 229, Kind::Bits, 1, 2},
    {"c3GFlag", nullptr, 229, Kind::Bits, 1, 3},
    {"RecordTypeFlag", nullptr, 229, Kind::Bits, 1, 4},
    {"SystemIDCtrl", nullptr, 229, Kind::Bits, 1, 5},
    {"FtpPcSendFlag", nullptr, 229, Kind::Bits, 1, 6},
    {"CloudStorageFlag", nullptr, 229, Kind::Bits, 1, 7},
    {"AutoMaintenance", nullptr, 230, Kind::Bits, 1, 0},
    {"CloudSGSerSwitch", nullptr, 230, Kind::Bits, 4, 1},
    {"ShieldColorSetFlag", nullptr, 230, Kind::Bits, 1, 5},
    {"IntelligentAnalysis", nullptr, 230, Kind::Bits, 1, 6},
    {"RemoteUpgradeMode", nullptr, 230, Kind::Bits, 1, 7},
    {"CloudeSGType", nullptr, 231, Kind::Bits, 4, 0},
    {"CloudeStorageMode", nullptr, 231, Kind::Bits, 1, 4},
    {"VBRFlag", nullptr, 231, Kind::Bits, 1, 5},
    {"RemoteFtpUpgradeSupport", nullptr, 231, Kind::Bits, 1, 6},
    {"MainStreamMutex", nullptr, 231, Kind::Bits, 1, 7},
    {"NewAapterQTParamFlag", nullptr, 232, Kind::Bits, 1, 0},
    {"PtzSupported", nullptr, 232, Kind::Bits, 1, 1},
    {"PasswordSwitch", nullptr, 232, Kind::Bits, 2, 2},
    {"NvrFlag", nullptr, 232, Kind::Bits, 2, 4},
    {"MaintainUserEnabled", nullptr, 232, Kind::Bits, 1, 6},
    {"MaxPOENum", nullptr, 233, Kind::U8, 0, 0},
    {"ChipNum", nullptr, 235, Kind::U8, 0, 0},
    {"ProtocolType", nullptr, 236, Kind::U32, 0, 0},
    {"showVersionFlag", nullptr, 240, Kind::Bits, 1, 5},
    {"pppoeFlag", nullptr, 240, Kind::Bits, 1, 7},
    {"hybirdDVRFlag", nullptr, 244, Kind::Bits, 4, 0},
    {"customProtolFlag", nullptr, 244, Kind::Bits, 1, 5},
    {"AnalogChNum", nullptr, 245, Kind::U8, 0, 0},
    {"ZeroChFlag", nullptr, 247, Kind::Bits, 1, 1},
    {"GetAlarmChns", nullptr, 247, Kind::Bits, 1, 2},
    {"CoaxialFlag", nullptr, 247, Kind::Bits, 1, 3},
    {"eSATAEnabled", nullptr, 247, Kind::Bits, 4, 4},
    {"PushType", nullptr, 283, Kind::U8, 0, 0},
    {"RemoteSearchLogFlag", nullptr, 286, Kind::U8, 0, 0},
    {"HkDomeFlag", nullptr, 287, Kind::Bits, 1, 1},
    {"NewEmailTest", nullptr, 287, Kind::Bits, 1, 4},
    {"UserNameFlag", nullptr, 287, Kind::Bits, 1, 5},
    {"PreviewChannel_EX", nullptr, 288, Kind::Words8, 0, 0},
    {"PlayBackChannel_EX", nullptr, 320, Kind::Words8, 0, 0},
    {"BackupChannel_EX", nullptr, 352, Kind::Words8, 0, 0},
    {"PtzControlChannel_Ex", nullptr, 384, Kind::Words8, 0, 0},
    {"PageControl", nullptr, 416, Kind::U32, 0, 0},
    {"isFishEye", "FishEye", 420, Kind::U8, 0, 0},
    {"isSupportHard_dec", "FishEye", 421, Kind::U8, 0, 0},
    {"curShowMode", "FishEye", 422, Kind::U8, 0, 0},
    {"curStreamNum", "FishEye", 423, Kind::U8, 0, 0},
    {"fishEyeflag", "FishEye", 424, Kind::U8, 0, 0},
    {"PreviewNum", nullptr, 430, Kind::U8, 0, 0},
    {"DefualtStream", nullptr, 431, Kind::U8, 0, 0},
    {"PageControl2", nullptr, 432, Kind::U32, 0, 0},
    {"mixZoomPosition", "autoFocus", 436, Kind::U32, 0, 0},
    {"maxZoomPosition", "autoFocus", 440, Kind::U32, 0, 0},
    {"mixFocusPosition", "autoFocus", 444, Kind::U32, 0, 0},
    {"maxFocusPosition", "autoFocus", 448, Kind::U32, 0, 0},
    {"PTZVersion", "autoFocus", 452, Kind::U8, 0, 0},
    {"WizardFlag", nullptr, 460, Kind::Bits, 1, 0},
    {"PirAreaMode", nullptr, 461, Kind::U8, 0, 0},
    {"TalkMode", nullptr, 462, Kind::U8, 0, 0},
    {"ControlBit", nullptr, 464, Kind::U32, 0, 0},
    {"ControlBit2", nullptr, 500, Kind::U32, 0, 0},
    {"ClientAutoLogoutTime", nullptr, 508, Kind::U32, 0, 0},
    {"MaxCloudVideoUploadNum", nullptr, 512, Kind::U8, 0, 0},
    {"UserId", nullptr, 513, Kind::U8, 0, 0},
    {"PreviewCovert", nullptr, 516, Kind::Words8, 0, 0},
    {"PushInfoType", nullptr, 548, Kind::U32, 0, 0},
    {"ControlBitArray", nullptr, 552, Kind::Words8, 0, 0},
    {"SupportEncAbility", nullptr, 584, Kind::U32, 0, 0},
    {"device_type", nullptr, 588, Kind::Text, 36, 0},
    {"SerialNumber", nullptr, 624, Kind::Text, 96, 0},
    {"MaxCloudPictureUploadNum", nullptr, 720, Kind::U8, 0, 0},
    {"MaxFtpVideoUploadNum", nullptr, 721, Kind::U8, 0, 0},
    {"MaxFtpPictureUploadNum", nullptr, 722, Kind::U8, 0, 0},
    {"sys_channel_num", nullptr, 724, Kind::U32, 0, 0},
    {"SupportedModifIpcNetmode", nullptr, 728, Kind::U32, 0, 0},
    {"DeviceName2", nullptr, 736, Kind::Text, 128, 0},
    {"mobileRemoteSettingProtocol", nullptr, 864, Kind::U32, 0, 0},
    {"SupportRecordTypes", nullptr, 868, Kind::U32, 0, 0},
};

constexpr size_t kUiTypeAt = 234;
constexpr uint8_t kUi52 = 52;  // the character "4": the device has the UI of type 50 with the 52 variant
constexpr size_t kP2pIdAt = 248;
constexpr size_t kP2pIdWidth = 35;
constexpr size_t kHttpsPortAt = 872;
constexpr size_t kHttpApiVersionAt = 876;
constexpr size_t kHttpApiVersionWidth = 16;
constexpr size_t kHttpApiConfigNetAt = 892;

Json::Value fieldValue(const wrapper_bytes &b, const Field &f)
{
    switch (f.kind) {
    case Kind::U8:
        return Json::Int(b.u8(f.offset));
    case Kind::U16:
        return Json::Int(b.u16(f.offset));
    case Kind::U32:
        return Json::UInt(b.u32(f.offset));
    case Kind::U64:
        return Json::UInt64(b.u64(f.offset));
    case Kind::Text:
        return b.text(f.offset, f.width);
    case Kind::Bits:
        return Json::Int(b.bits(f.offset, f.shift, f.width));
    case Kind::Words8: {
        Json::Value words(Json::arrayValue);
        for (size_t i = 0; i < 8; ++i)
            words.append(Json::UInt(b.u32(f.offset + 4 * i)));
        return words;
    }
    }
    return Json::Value();
}

// The keys an HTTP-API device adds from its own device information, read from its "data" object.
void addApiKeys(const Json::Value &data, Json::Value &record)
{
    for (const char *key :
         {"support_ai_cc", "support_heat_map", "support_face_config", "support_human_vehicle_search",
          "support_face_attribute", "support_ai_pidlcd", "support_face_attendance", "support_cc_scenario",
          "support_record_tag", "support_pir_record", "sound", "support_playback_new_rec_detail",
          "support_playback_new_rec_file_download", "support_ie_down_snap", "support_smart_record",
          "support_backward_play", "support_ftp_upgrade", "support_ftp_ipc_upgrade", "support_cloud_upgrade",
          "support_set_mobiledev", "support_eventchk_snap", "soundOpen", "support_disarming",
          "support_disarm_new_api", "support_MultiTypeRecognition_search", "cloud_is_bound", "is_doorbell_device"})
        record[key] = wrapper_json::boolean(data, key);
    for (const char *key : {"talkback", "mac_addr", "device_type", "cloud_id", "cloud_email", "cloud_state"})
        record[key] = wrapper_json::text(data, key);
    record["ZeroChFlag"] = wrapper_json::boolean(data, "support_zero_chn");
    const Json::Value &magic = wrapper_json::member(data, "magic_channel");
    record["magic_channel_num"] = Json::UInt(magic.isArray() ? magic.size() : 0);
    const Json::Value &streamType = wrapper_json::member(data, "client_ai_playback_streamtype");
    record["client_ai_playback_streamtype"] = streamType.isInt() ? streamType.asInt() : 0;
    const Json::Value &autoOpen = wrapper_json::member(data, "autoOpenPreview");
    record["autoOpenPreview"] = autoOpen.isNull() || (autoOpen.isBool() && autoOpen.asBool());
}

}  // namespace

int wrapper_devinfo::channel_count() const
{
    const int n = m_bytes.u8(kChannelCountAt);
    return n == 255 ? kMaxChannels : n;
}

Json::Value wrapper_devinfo::record(int channel_count, const Json::Value &last_status) const
{
    Json::Value r(Json::objectValue);
    const uint64_t type = device_type();
    r["dev_type"] = Json::UInt64(type);
    r["HighType"] = Json::UInt(uint32_t(type >> 32));
    r["LowType"] = Json::UInt(uint32_t(type));
    r["ChannelNum"] = channel_count;
    for (const Field &f : kFields) {
        if (f.object)
            r[f.object][f.key] = fieldValue(m_bytes, f);
        else
            r[f.key] = fieldValue(m_bytes, f);
    }

    const uint8_t ui = m_bytes.u8(kUiTypeAt);
    if (ui == kUi52) {
        r["UiType"] = 50;
        r["UI52Type"] = true;
    } else {
        r["UiType"] = Json::Int(ui);
    }
    r["p2pId"] = m_bytes.starts_alnum(kP2pIdAt) ? m_bytes.text(kP2pIdAt, kP2pIdWidth) : std::string();
    if (m_bytes.starts_alnum(kHttpApiVersionAt)) {
        r["http_api_version"] = m_bytes.text(kHttpApiVersionAt, kHttpApiVersionWidth);
        r["https_port"] = Json::UInt(m_bytes.u32(kHttpsPortAt));
        r["support_http_api_config_net"] = Json::Int(m_bytes.u8(kHttpApiConfigNetAt));
    }

    const Json::Value &info = wrapper_json::member(last_status, "info");
    if (info.isObject() && !info.empty() && wrapper_json::boolean(info, "isApiDev")) {
        Json::Value own;
        const Json::Value &text = wrapper_json::member(info, "device_info");
        const bool parsed = text.isString() && wrapper_json::parse(text.asString(), own);
        const Json::Value &data = parsed ? wrapper_json::member(own, "data") : own;
        addApiKeys(data.isObject() ? data : Json::Value(Json::objectValue), r);
    }
    return r;
}

std::string wrapper_devinfo::record_text(int channel_count, const Json::Value &last_status) const
{
    return wrapper_json::styled(record(channel_count, last_status));
}
