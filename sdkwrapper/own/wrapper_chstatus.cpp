#include "wrapper_chstatus.h"

#include "wrapper_json.h"

#include <algorithm>
#include <cstring>

namespace {

// Device classes (bits 40 to 43 of the device type) that the channel messages name.
constexpr int kClassRecorder = 3;
constexpr int kClassHybrid = 6;
// Classes with none of these bits keep their stored connection values.
constexpr int kClassesWithChannelState = 0x1 | 0x2 | 0x8;

// 189: change masks and state bits, channels 0 to 31 in one word each, then 32 channels a word.
constexpr size_t kVLossSize = 616;
constexpr size_t kVLossChange0 = 0;
constexpr size_t kVLossState0 = 4;
constexpr size_t kVLossChanges = 28;
constexpr size_t kVLossStates = 60;

// 190: the channel and its status code, in a 36-byte form or, with "GetAlarmChns", a 616-byte one.
constexpr size_t kDevStatShortSize = 36;
constexpr size_t kDevStatLongSize = 616;
constexpr size_t kDevStatChannel = 0;
constexpr size_t kDevStatStatus = 4;
constexpr uint32_t kNoChannel = 0xFFFFFFFFu;  // -1 as the device writes it

// 611 records.
constexpr size_t kRecordAbilities = 52;
constexpr uint32_t kAbilityStatusCodes = 0x2000000;  // "Abilities" bit 25: status codes other than 2 show as 3

int32_t connectionValueBit(bool connected) { return connected ? 1 : 0; }

bool isConnected(int status) { return status == 2 || status == 3 || status == 6; }

bool integer(const Json::Value &v, int64_t &out)
{
    if (v.isInt64()) {
        out = v.asInt64();
        return true;
    }
    if (v.isUInt64() && v.asUInt64() <= uint64_t(INT64_MAX)) {
        out = int64_t(v.asUInt64());
        return true;
    }
    return false;
}

int64_t integerOr(const Json::Value &object, const char *key, int64_t fallback)
{
    int64_t v = 0;
    return integer(wrapper_json::member(object, key), v) ? v : fallback;
}

// A member that may be missing (null) or must have the type the test accepts.
template <class Test>
bool missingOr(const Json::Value &object, const char *key, Test test)
{
    const Json::Value &v = wrapper_json::member(object, key);
    return v.isNull() || test(v);
}

bool notEmpty(const Json::Value &v)
{
    if (v.isNull())
        return false;
    if (v.isString())
        return !v.asString().empty();
    if (v.isArray() || v.isObject())
        return v.size() > 0;
    return true;
}

void logEntry(const wrapper_chstatus_device &device, const std::string &what)
{
    device_log_entry(device.log, "[" + device.log_address + "] " + what + "\n");
}

void logError(const wrapper_chstatus_device &device, const char *operation, const std::string &reason)
{
    logEntry(device, std::string("call <") + operation + "> error:" + reason);
}

// The "ZQSDKChannelStatusEx" report with its log entry; the log entry alone when there is no callback and
// `logAlways` is set.
void report(const wrapper_chstatus_device &device, const std::vector<int32_t> &values, bool logAlways)
{
    if (!device.json_callback && !logAlways)
        return;
    std::string digits = "{";
    for (int32_t v : values)
        digits += std::to_string(v);
    digits += "}";
    logEntry(device, "===channel_status:" + digits);
    if (!device.json_callback || values.empty())
        return;
    Json::Value channels(Json::arrayValue);
    for (int32_t v : values) {
        Json::Value one;
        one["online"] = v;
        channels.append(one);
    }
    Json::Value root;
    root["channel status"] = channels;
    const std::string text = wrapper_json::styled(root);
    device.json_callback("ZQSDKChannelStatusEx", text.c_str(), device.user);
}

struct connectStatus
{
    const char *text;
    int32_t code;
};

const connectStatus kConnectStatus[] = {
    {"Offline", 0},       {"Online", 1},         {"Sleep", 3},
    {"Connect", 4},       {"Privacy_Mode", 5},   {"UnAuther", 6},
    {"BandLimit", 7},     {"NotConfigured", 8},  {"FailConnectNetwork", 9},
    {"Connecting", 10},   {"NotActivate", 11},   {"NotPaired", 12},
    {"ResolutionExceed", 13}, {"ExceedLoginNumber", 14}, {"WeakPassword", 15},
    {"LoginBlock", 16},
};

const char *const kAbilityNames[] = {"Mainstream", "Substream", "Mobilestream", "TalkHalf",
                                     "TalkFull",   "Ptz",       "NewPtz",       "Fisheye"};

}  // namespace

// ---- Tables -------------------------------------------------------------------------------------------------

int32_t wrapper_chstatus::connect_status_code(const std::string &text)
{
    for (const connectStatus &s : kConnectStatus)
        if (text == s.text)
            return s.code;
    return -1;
}

void wrapper_chstatus::reset()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_online.fill(0);
    m_video_loss.fill(0);
    for (auto &id : m_link_id)
        id.fill('\0');
    m_link_code.fill(0);
    m_abilities.fill(0);
    m_flags = http_flags();
    m_records.clear();
}

void wrapper_chstatus::free_records()
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<record>().swap(m_records);
}

int32_t wrapper_chstatus::online(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return channel >= 0 && channel < kMaxChannels ? m_online[size_t(channel)] : 0;
}

void wrapper_chstatus::set_online(int channel, int32_t value)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (channel >= 0 && channel < kMaxChannels)
        m_online[size_t(channel)] = value;
}

int32_t wrapper_chstatus::video_loss(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return channel >= 0 && channel < kMaxChannels ? m_video_loss[size_t(channel)] : 0;
}

std::string wrapper_chstatus::link_id(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return channel >= 0 && channel < kMaxChannels ? std::string(m_link_id[size_t(channel)].data()) : std::string();
}

int32_t wrapper_chstatus::link_code(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return channel >= 0 && channel < kMaxChannels ? m_link_code[size_t(channel)] : 0;
}

uint8_t wrapper_chstatus::abilities(int channel) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return channel >= 0 && channel < kMaxChannels ? m_abilities[size_t(channel)] : 0;
}

wrapper_chstatus::http_flags wrapper_chstatus::flags() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_flags;
}

size_t wrapper_chstatus::record_count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_records.size();
}

wrapper_chstatus::record wrapper_chstatus::stored_record(size_t index) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return index < m_records.size() ? m_records[index] : record{};
}

std::vector<int32_t> wrapper_chstatus::online_values(int count) const
{
    return std::vector<int32_t>(m_online.begin(), m_online.begin() + count);
}

void wrapper_chstatus::report_online(const wrapper_chstatus_device &device) const
{
    const facts f = read_facts(device);
    std::vector<int32_t> values;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        values = online_values(f.channel_count);
    }
    report(device, values, false);
}

wrapper_chstatus::facts wrapper_chstatus::read_facts(const wrapper_chstatus_device &device)
{
    std::unique_lock<std::mutex> lock;
    if (device.info_lock)
        lock = std::unique_lock<std::mutex>(*device.info_lock);
    facts f;
    if (device.device_info) {
        const wrapper_devinfo info(device.device_info);
        f.device_class = info.device_class();
        f.analog_channels = info.analog_channels();
        f.get_alarm_chns = info.get_alarm_chns();
    }
    if (device.channel_count)
        f.channel_count = std::clamp<int32_t>(*device.channel_count, 0, kMaxChannels);
    return f;
}

// ---- Connection value ---------------------------------------------------------------------------------------

int32_t wrapper_chstatus::channel_online_value(const wrapper_chstatus_device &device, int channel, int status) const
{
    const facts f = read_facts(device);
    std::lock_guard<std::mutex> lock(m_lock);
    return value_locked(f, channel, status);
}

int32_t wrapper_chstatus::value_locked(const facts &f, int channel, int status) const
{
    if (channel < 0 || channel >= kMaxChannels)
        return 0;
    const size_t i = size_t(channel);
    if (!(f.device_class & kClassesWithChannelState))
        return m_online[i];
    const bool connected = isConnected(status);
    if (connected && channel < f.analog_channels && m_video_loss[i] != 0)
        return 0;
    if (channel < f.channel_count && i < m_records.size() &&
        (wrapper_bytes(m_records[i].data(), kRecordSize).u32(kRecordAbilities) & kAbilityStatusCodes)) {
        if (!connected)
            return 0;
        return status == 2 ? 1 : 3;
    }
    return connectionValueBit(connected);
}

// ---- Channel status messages --------------------------------------------------------------------------------

void wrapper_chstatus::on_channel_status_message(const wrapper_chstatus_device &device, uint16_t number,
                                                 const char *data, size_t length)
{
    const Json::Value value = parse_channel_status(device, number, data, length);
    if (!value.empty() && device.callbacks_active)
        apply_channel_status(device, number, value);
}

Json::Value wrapper_chstatus::parse_channel_status(const wrapper_chstatus_device &device, uint16_t number,
                                                   const char *data, size_t length)
{
    const facts f = read_facts(device);
    switch (number) {
    case MsgVLossAlarm: {
        if (f.device_class != kClassHybrid)
            return Json::Value();
        const wrapper_bytes b(data, std::min(length, kVLossSize));
        Json::Value changes(Json::arrayValue);
        for (int i = 0; i < f.channel_count; ++i) {
            const size_t word = i < 32 ? 0 : 4 * size_t((i - 32) / 32);
            const uint32_t change = b.u32(i < 32 ? kVLossChange0 : kVLossChanges + word);
            const uint32_t state = b.u32(i < 32 ? kVLossState0 : kVLossStates + word);
            const uint32_t bit = 1u << (i % 32);
            if (!(change & bit))
                continue;
            Json::Value one;
            one["ch"] = i;
            one["state"] = (state & bit) ? 1 : 0;
            changes.append(one);
        }
        return changes;
    }
    case MsgDevStatReport: {
        if (!f.get_alarm_chns && f.device_class != kClassRecorder)
            return Json::Value();
        const wrapper_bytes b(data, std::min(length, f.get_alarm_chns ? kDevStatLongSize : kDevStatShortSize));
        Json::Value status;
        status["Channel"] = Json::UInt(b.u32(kDevStatChannel));
        status["Status"] = Json::Int(b.s32(kDevStatStatus));
        if (f.get_alarm_chns)
            return status;
        Json::Value shortForm;
        shortForm["Data"] = status;
        return shortForm;
    }
    case MsgRemoteCHStatusReq:
        return parse_records(device, f, data, length);
    default:
        return Json::Value();
    }
}

Json::Value wrapper_chstatus::parse_records(const wrapper_chstatus_device &device, const facts &f, const char *data,
                                            size_t length)
{
    const size_t count = size_t(f.channel_count);
    const wrapper_bytes payload(data, length);
    const int32_t stride = payload.s32(0);
    // A list that does not hold a record for every channel is refused whole, so that the stored records stay.
    if (count > 0 && stride <= 0) {
        logError(device, "channel_status", "record size " + std::to_string(stride));
        return Json::Value();
    }
    if (count > 0 && uint64_t(stride) * count > length) {
        logError(device, "channel_status",
                 std::to_string(length) + " bytes hold fewer than " + std::to_string(count) + " records");
        return Json::Value();
    }
    std::vector<record> records(count);
    const size_t take = std::min(size_t(stride > 0 ? stride : 0), kRecordSize);
    for (size_t i = 0; i < count; ++i) {
        records[i].fill(0);
        std::memcpy(records[i].data(), data + i * size_t(stride), take);
    }

    Json::Value list(Json::arrayValue);
    for (const record &rec : records) {
        const wrapper_bytes r(rec.data(), rec.size());
        Json::Value o;
        o["DevTypeL"] = Json::UInt(r.u32(8));
        o["DevTypeH"] = Json::UInt(r.u32(12));
        o["CurChnName"] = r.text(16, 20);
        o["CurChnState"] = r.s8(36);
        o["RecState"] = r.s8(37);
        o["CurRecType"] = r.s8(38);
        o["MDState"] = r.s8(39);
        o["IOState"] = r.s8(40);
        o["VLossState"] = r.s8(41);
        o["HddState"] = r.s8(42);
        o["MDSchedule"] = r.s8(43);
        o["AlarmSchedule"] = r.s8(44);
        o["ChannelNum"] = r.u8(45);
        o["IPCDevTypeFlag"] = r.u8(46);
        o["ProtocolType"] = Json::UInt(r.u32(48));
        o["Abilities"] = Json::UInt(r.u32(kRecordAbilities));
        o["chnName_EX"] = r.text(56, 128);
        o["chnMode"] = r.s8(184);
        o["u8WirelessIpcType"] = r.u8(185);
        o["AbilitiesEx"] = Json::UInt(r.u32(192));
        Json::Value words(Json::arrayValue);
        for (size_t k = 0; k < 8; ++k)
            words.append(Json::UInt(r.u32(196 + 4 * k)));
        o["AbilitiesArr"] = words;
        list.append(o);
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_records.swap(records);
    }
    return list;
}

void wrapper_chstatus::apply_channel_status(const wrapper_chstatus_device &device, uint16_t number,
                                            const Json::Value &value)
{
    const facts f = read_facts(device);
    outcome result;
    std::vector<int32_t> values;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        result = apply_locked(f, number, value);
        if (result == outcome::report)
            values = online_values(f.channel_count);
    }
    if (result == outcome::bad_channel)
        logError(device, "channel_status", "channel outside the device's table");
    else if (result == outcome::report)
        report(device, values, false);
}

wrapper_chstatus::outcome wrapper_chstatus::apply_locked(const facts &f, uint16_t number, const Json::Value &value)
{
    switch (number) {
    case MsgRemoteCHStatusReq: {
        if ((f.device_class != kClassRecorder && f.device_class != kClassHybrid) || !value.isArray() || value.empty())
            return outcome::none;
        const Json::ArrayIndex n = std::min<Json::ArrayIndex>(value.size(), kMaxChannels);
        for (Json::ArrayIndex i = 0; i < n; ++i) {
            const Json::Value &one = value[i];
            m_video_loss[i] = int32_t(integerOr(one, "VLossState", 0));
            m_online[i] = value_locked(f, int(i), int(integerOr(one, "CurChnState", 0)));
        }
        return outcome::report;
    }
    case MsgDevStatReport: {
        const Json::Value &data = wrapper_json::member(value, "Data");
        const Json::Value &status = data.isObject() ? data : value;
        const int64_t channel = integerOr(status, "Channel", -1);
        const int64_t code = integerOr(status, "Status", -1);
        if (channel == -1 || channel == kNoChannel || code == -1)
            return outcome::none;
        if (channel < 0 || channel >= kMaxChannels || code < INT32_MIN || code > INT32_MAX)
            return outcome::bad_channel;
        m_online[size_t(channel)] = value_locked(f, int(channel), int(code));
        return outcome::report;
    }
    case MsgVLossAlarm: {
        if (!value.isArray())
            return outcome::none;
        bool changed = false;
        for (const Json::Value &one : value) {
            const int64_t channel = integerOr(one, "ch", -1);
            if (channel < 0 || channel >= kMaxChannels)
                continue;
            const int64_t state = integerOr(one, "state", 0);
            m_video_loss[size_t(channel)] = state != 0 ? 1 : 0;
            if (f.device_class == kClassHybrid && channel < f.analog_channels) {
                // The state bit is the channel's video loss, so the analog channel is connected without it.
                m_online[size_t(channel)] = connectionValueBit(state == 0);
                changed = true;
            }
        }
        return changed ? outcome::report : outcome::none;
    }
    default:
        return outcome::none;
    }
}

// ---- HTTP-protocol messages ---------------------------------------------------------------------------------

void wrapper_chstatus::on_http_device_message(const wrapper_chstatus_device &device, uint16_t number,
                                              const char *text, size_t length)
{
    if (number != MsgHttpDeviceInfo && number != MsgHttpChannelInfo && number != MsgHttpAlarmInfo)
        return;
    Json::Value root;
    if (!wrapper_json::parse(text, length, root) || !root.isObject() ||
        !wrapper_json::member(root, "data").isObject()) {
        logError(device, "http_device_message", "message " + std::to_string(number) + " is no JSON object with data");
        return;
    }
    const Json::Value &data = wrapper_json::member(root, "data");
    if (number == MsgHttpDeviceInfo) {
        http_device_info(device, data);
    } else if (number == MsgHttpChannelInfo) {
        http_channel_info(device, data);
    } else if (device.json_callback && device.callbacks_active) {
        const std::string received(text, length);
        device.json_callback("MsgHttpAlarmInfo", received.c_str(), device.user);
    }
}

void wrapper_chstatus::http_device_info(const wrapper_chstatus_device &device, const Json::Value &data)
{
    const auto isInt = [](const Json::Value &v) { return v.isInt(); };
    const auto isBool = [](const Json::Value &v) { return v.isBool(); };
    const bool typed = missingOr(data, "channel_num", isInt) && missingOr(data, "analog_channel_num", isInt) &&
                       missingOr(data, "preview_num", isInt) &&
                       missingOr(data, "support_playback_new_rec_detail", isBool) &&
                       missingOr(data, "support_playback_new_rec_file_download", isBool) &&
                       missingOr(data, "support_ai_pic_report", isBool) &&
                       missingOr(data, "dev_type", [](const Json::Value &v) { return v.isUInt64(); }) &&
                       missingOr(data, "talkback", [](const Json::Value &v) { return v.isString(); });
    const int64_t channels = integerOr(data, "channel_num", 0);
    if (!typed || channels < 0) {
        logError(device, "http_device_info", "a member has the wrong type or range");
        return;
    }
    if (channels > kMaxChannels)
        logError(device, "http_device_info", "channel_num " + std::to_string(channels) + " taken as 256");
    const int count = int(std::min<int64_t>(channels, kMaxChannels));
    const auto toByte = [](int64_t v) { return uint8_t(std::clamp<int64_t>(v, 0, 255)); };
    const Json::Value &type = wrapper_json::member(data, "dev_type");
    const uint64_t devType = type.isNull() ? 0 : type.asUInt64();
    {
        std::unique_lock<std::mutex> lock;
        if (device.info_lock)
            lock = std::unique_lock<std::mutex>(*device.info_lock);
        if (device.channel_count)
            *device.channel_count = count;
        if (uint8_t *block = device.device_info) {
            // The block's own form of 256 channels, as the information fetch reads it back.
            block[wrapper_devinfo::kChannelCountAt] = uint8_t(count == kMaxChannels ? 255 : count);
            block[wrapper_devinfo::kAnalogChannelsAt] = toByte(integerOr(data, "analog_channel_num", 0));
            block[wrapper_devinfo::kPreviewNumAt] = toByte(integerOr(data, "preview_num", 0));
            for (size_t i = 0; i < 8; ++i)
                block[wrapper_devinfo::kDevTypeAt + i] = uint8_t(devType >> (8 * i));
        }
    }
    const std::string talk = wrapper_json::text(data, "talkback");
    std::lock_guard<std::mutex> lock(m_lock);
    m_flags.new_record_detail = wrapper_json::boolean(data, "support_playback_new_rec_detail");
    m_flags.new_record_download = wrapper_json::boolean(data, "support_playback_new_rec_file_download");
    m_flags.ai_picture_report = wrapper_json::boolean(data, "support_ai_pic_report") ||
                                notEmpty(wrapper_json::member(data, "device_preview_AI_item"));
    if (talk == "TalkHalf")
        m_flags.talk_half = true;
    else if (talk == "TalkFull")
        m_flags.talk_full = true;
}

void wrapper_chstatus::http_channel_info(const wrapper_chstatus_device &device, const Json::Value &data)
{
    const Json::Value &param = wrapper_json::member(data, "channel_param");
    const Json::Value &items = wrapper_json::member(param, "items");
    if ((!param.isNull() && !param.isObject()) || (!items.isNull() && !items.isArray())) {
        logError(device, "http_channel_info", "channel_param/items is no list");
        return;
    }
    if (!items.isArray() || items.empty())
        return;
    const Json::ArrayIndex n = std::min<Json::ArrayIndex>(items.size(), kMaxChannels);
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        if (!wrapper_json::member(items[i], "connect_status").isString()) {
            logError(device, "http_channel_info", "item " + std::to_string(i) + " has no connect_status text");
            return;
        }
    }
    const facts f = read_facts(device);
    std::vector<int32_t> values;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (Json::ArrayIndex i = 0; i < n; ++i) {
            const Json::Value &item = items[i];
            const Json::Value &channel = wrapper_json::member(item, "channel");
            if (channel.isString()) {
                const std::string id = channel.asString().substr(0, kLinkIdLength);
                m_link_id[i].fill('\0');
                std::memcpy(m_link_id[i].data(), id.data(), id.size());
            }
            m_link_code[i] = connect_status_code(wrapper_json::text(item, "connect_status"));
            const Json::Value &abilities = wrapper_json::member(item, "ability");
            if (!abilities.isArray())
                continue;
            for (const Json::Value &a : abilities) {
                if (!a.isString())
                    continue;
                for (size_t k = 0; k < 8; ++k)
                    if (a.asString() == kAbilityNames[k])
                        m_abilities[i] |= uint8_t(1u << k);
            }
        }
        values.assign(m_link_code.begin(), m_link_code.begin() + f.channel_count);
    }
    report(device, values, true);
}
