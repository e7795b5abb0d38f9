#include "ptz_control.h"

#include "base_instance.h"
#include "wrapper_devinfo.h"
#include "wrapper_device.h"
#include "wrapper_json.h"
#include "wrapper_log.h"
#include "zqnet.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr int kParamError = base_instance::result_ptz_param_error;
constexpr int kRefused = base_instance::result_ptz_refused;

// Answers of ZQNetPTZControl.
constexpr int kAnswerDone = 1;
constexpr int kAnswerRefused = 2;

constexpr int kPresetSet = 91;
constexpr int kPresetClear = 92;
constexpr int kPresetCall = 93;
constexpr int kCruise = 51;
constexpr int kTourSetup = 53;
constexpr int kTourStart = 54;

// The tour setup holds its count, time and presets in single bytes: at most this many presets fit.
constexpr size_t kTourPresets = 32;
constexpr size_t kTourBytesAt = 8;
constexpr size_t kTourPresetsAt = 12;
constexpr uint8_t kTourConstant = 50;

struct normalOperation
{
    const char *name;
    int code;        // at PTZ version 0
    int codeNewer;   // at any other version
};

const normalOperation kNormal[] = {
    {"up", 1, 1},           {"down", 2, 2},           {"left", 3, 3},           {"right", 4, 4},
    {"up left", 5, 5},      {"up right", 6, 6},       {"down left", 7, 7},      {"down right", 8, 8},
    {"zoom in", 11, 103},   {"zoom out", 12, 103},    {"focus near", 13, 104},  {"focus far", 14, 104},
    {"iris open", 15, 15},  {"iris close", 16, 16},   {"auto scan", 21, 105},   {"scan line", 51, 51},
    {"restore", 100, 100},  {"zoom position", 101, 101}, {"focus position", 102, 102},
    {"auto focus", 105, 105}, {"refresh", 107, 107},  {"privacy mode", 121, 121},
};

struct command
{
    int operation = 0;
    ZQNET_PTZ_REQUEST record{};

    void put(size_t index, int32_t value) { record.values[index] = value; }
    uint8_t *bytes() { return reinterpret_cast<uint8_t *>(&record); }
};

// A member as the library takes it, 32 bits, signed or not; one that does not fit clears ok.
int32_t word32(wrapper_json::reader &r, const char *key, bool &ok)
{
    const int64_t v = r.integer(key);
    if (v < std::numeric_limits<int32_t>::min() || v > int64_t(std::numeric_limits<uint32_t>::max())) {
        ok = false;
        return 0;
    }
    return int32_t(uint32_t(v));
}

// The channel, or -1 when it is none of the device's (a negative one among them).
int32_t channelOf(wrapper_json::reader &r, int channelCount, bool &ok)
{
    const int32_t channel = word32(r, "channel", ok);
    return channel >= 0 && channel < channelCount ? channel : -1;
}

int resultOf(int answer)
{
    return answer == kAnswerDone ? SDKWRAPPER_OK : answer == kAnswerRefused ? kRefused : SDKWRAPPER_FAILED;
}

int send(ZQNET_HANDLE connection, const command &c) { return ZQNetPTZControl(connection, c.operation, &c.record); }

// "normal": a movement, lens or scan command; false when the operation is none of the table.
bool normal(wrapper_json::reader &r, int version, int32_t channel, bool &ok, command &c)
{
    const std::string operation = r.text("operation");
    const bool start = r.text("flag") == "start";
    const int32_t speed = word32(r, "speed", ok);
    for (const normalOperation &o : kNormal) {
        if (operation != o.name)
            continue;
        int32_t startValue = start ? 0 : 1;
        if (version != 0) {
            const bool upwards = operation == "zoom in" || operation == "focus far";
            startValue = start ? (upwards ? 1 : 0) : 2;
        }
        c.operation = version == 0 ? o.code : o.codeNewer;
        c.put(0, channel);
        c.put(1, startValue);
        c.put(2, speed);
        return true;
    }
    return false;
}

bool preset(wrapper_json::reader &r, int32_t channel, bool &ok, command &c)
{
    const std::string operation = r.text("operation");
    const int64_t index = r.integer("index");
    const int32_t time = word32(r, "time", ok);
    if (operation == "call")
        c.operation = kPresetCall;
    else if (operation == "set")
        c.operation = kPresetSet;
    else if (operation == "clear")
        c.operation = kPresetClear;
    else
        return false;
    // The device counts presets from 1.
    if (index < std::numeric_limits<int32_t>::min() || index >= std::numeric_limits<int32_t>::max())
        ok = false;
    c.put(0, channel);
    c.put(1, int32_t(index + 1));
    c.put(2, time);
    return true;
}

void cruise(wrapper_json::reader &r, int32_t channel, bool &ok, command &c)
{
    c.operation = kCruise;
    c.put(0, channel);
    c.put(1, r.text("flag") == "stop" ? 1 : 0);
    c.put(2, 1);
    c.put(3, word32(r, "time", ok));
    c.put(4, word32(r, "speed", ok));
}

// The tour's setup: its presets by number, the first 32 of "Ppsarray", each the low byte of its value. A count
// or time too large for its byte is cut to what the record holds.
void tourSetup(const Json::Value &root, wrapper_json::reader &r, int32_t channel, bool &ok, command &c)
{
    const int64_t count = r.integer("PpCount");
    const int64_t time = r.integer("time");
    if (count < 0 || time < 0)
        ok = false;
    c.operation = kTourSetup;
    c.put(0, channel);
    c.put(1, 1);
    uint8_t *b = c.bytes();
    b[kTourBytesAt] = uint8_t(std::min<int64_t>(count, int64_t(kTourPresets)));
    b[kTourBytesAt + 1] = uint8_t(std::min<int64_t>(time, 255));
    b[kTourBytesAt + 2] = kTourConstant;
    b[kTourBytesAt + 3] = 0;
    const Json::Value &presets = wrapper_json::member(root, "Ppsarray");
    if (presets.isNull())
        return;
    if (!presets.isArray()) {
        ok = false;
        return;
    }
    for (Json::ArrayIndex i = 0; i < presets.size() && i < kTourPresets; ++i) {
        const Json::Value &p = presets[i];
        if (!p.isIntegral()) {
            ok = false;
            return;
        }
        b[kTourPresetsAt + i] = uint8_t(p.isInt64() ? uint64_t(p.asInt64()) : p.asUInt64());
    }
}

}  // namespace

int ptz_control::operator()(wrapper_device &device, const char *json) const
{
    const std::string &name = device.log_address();
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        device_log("[%s] call <ptz_control start> error:zq_parse_json_error\n", name.c_str());
        return SDKWRAPPER_BAD_JSON;
    }
    const std::array<uint8_t, ZQNET_DEVICE_INFO_SIZE> info = device.device_info();
    const int version = wrapper_devinfo(info.data(), info.size()).ptz_version();
    const ZQNET_HANDLE connection = device.connection();
    wrapper_json::reader r(root);
    bool ok = true;
    const std::string type = r.text("ptz type");
    const std::string flag = r.text("flag");
    // A channel outside the device's is refused like a negative one, before anything is sent.
    const int32_t channel = channelOf(r, device.channel_count(), ok);
    qDebug().nospace() << "ptz_control: version " << version << " type " << type.c_str() << " channel " << channel;

    command first, second;
    bool usable = channel >= 0 && connection != 0;
    bool tour = false;
    const char *logWord = "normal";
    if (type == "normal") {
        usable = normal(r, version, channel, ok, first) && usable;
    } else if (type == "preset" && version == 0) {
        usable = preset(r, channel, ok, first) && usable;
        logWord = "preset";
    } else if (type == "cruise" && version == 0) {
        cruise(r, channel, ok, first);
        logWord = "cruise";
    } else if (type == "ptzcruise") {
        tour = flag != "stop";
        if (tour)
            tourSetup(root, r, channel, ok, first);
        command &run = tour ? second : first;
        run.operation = flag == "start" ? kTourStart : kCruise;
        run.put(0, channel);
        run.put(1, flag == "start" || flag == "stop" ? 1 : 0);
        if (flag != "start")
            run.put(2, 1);
        logWord = "cruise";
    } else {
        usable = false;
    }
    if (!r.ok() || !ok) {
        device_log("[%s] call <ptz_control start> error:zq_parse_json_error\n", name.c_str());
        return SDKWRAPPER_BAD_JSON;
    }
    if (!usable) {
        device_log("[%s] call <ptz_control start> error:zq_parse_ptz_param_error\n", name.c_str());
        return kParamError;
    }
    if (tour) {
        // A tour whose presets the device did not take is not started.
        const int setup = send(connection, first);
        if (setup != kAnswerDone)
            return resultOf(setup);
        first = second;
    }
    const int answer = send(connection, first);
    device_log("[%s] call <ptz_control start %s> result:%s\n", name.c_str(), logWord, answer ? "success" : "fail");
    return resultOf(answer);
}

int own_ptz_control(wrapper_device &device, const char *json) { return ptz_control()(device, json); }
