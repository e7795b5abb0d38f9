#include "zqdevsimapiptz.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include <memory>
#include <set>
#include <sstream>

namespace {

using call = zqdevsimapi::call;
constexpr const char *kSuccess = "success";
constexpr const char *kIllegal = "illegal_param";
constexpr const char *kPresetLog = "api ptz preset ";
constexpr int kMaxPreset = 255;
// What the version 2 commands changed, one line per accepted command: "<channel> <data as compact JSON>".
constexpr const char *kVer2Log = "api ptz v2 ";
constexpr int kTraces = 4;
constexpr int kTracePoints = 32;
constexpr int kPatterns = 4;
constexpr int kPresetRows = 8;

// The presets of a channel, replayed from the sets and clears the device took.
std::set<int> presetsOf(const zqdevsimdevice &device, const std::string &key)
{
    std::set<int> presets;
    for (const std::string &line : device.log()) {
        if (line.compare(0, std::char_traits<char>::length(kPresetLog), kPresetLog) != 0)
            continue;
        std::istringstream in(line.substr(std::char_traits<char>::length(kPresetLog)));
        std::string word, channel;
        int number = 0;
        if (!(in >> word >> channel >> number) || channel != key)
            continue;
        if (word == "set")
            presets.insert(number);
        else if (word == "clear")
            presets.erase(number);
    }
    return presets;
}

Json::Value span(int min, int max, int def = -1)
{
    Json::Value v;
    v["min"] = min;
    v["max"] = max;
    if (def >= 0)
        v["default_value"] = def;
    return v;
}

std::string compactJson(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

bool parseJson(const std::string &text, Json::Value &value)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}

bool oneOf(const std::string &word, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (word == w)
            return true;
    return false;
}

bool intIn(const Json::Value &v, int min, int max) { return v.isInt() && v.asInt() >= min && v.asInt() <= max; }

// Checks a version 2 command's fields as a device would; an empty answer means the command is taken.
std::string checkVer2(const std::string &cmd, const Json::Value &d)
{
    if (cmd.compare(0, 13, "Ptz_LineScan_") == 0) {
        if (!d["line_scan_speed"].isString() || !oneOf(d["line_scan_speed"].asString(), {"low", "middle", "high"}))
            return kIllegal;
    } else if (cmd.compare(0, 12, "Ptz_Pattern_") == 0) {
        if (!intIn(d["pattern_scan_number"], 0, kPatterns - 1))
            return kIllegal;
    } else if (cmd.compare(0, 9, "Ptz_Tour_") == 0) {
        if (!intIn(d["trace_number"], 0, kTraces - 1))
            return kIllegal;
        if (cmd != "Ptz_Tour_Stop") {
            const Json::Value &traces = d["trace_preset_point"];
            if (!traces.isArray() || traces.size() > unsigned(kTraces) || !intIn(d["trace_interval"], 1, 3600))
                return kIllegal;
            for (const Json::Value &trace : traces) {
                if (!trace.isArray() || trace.size() > unsigned(kTracePoints))
                    return kIllegal;
                for (const Json::Value &point : trace)
                    if (!intIn(point.isObject() ? point["no"] : point, 1, kMaxPreset))
                        return kIllegal;
            }
        }
    } else if (cmd.compare(0, 14, "Ptz_WatchMode_") == 0) {
        if (!d["watch_mode_mode"].isString() || !oneOf(d["watch_mode_mode"].asString(), {"Mode_Default_Cruise", "Mode_Watch_Point", "Mode_Line_Scan",
                                                     "Mode_Trace", "Mode_Pattern_Scan"}) ||
            !intIn(d["watch_mode_time"], 0, 3600))
            return kIllegal;
    }
    return std::string();
}

bool isVer2(const std::string &cmd)
{
    return cmd.compare(0, 13, "Ptz_LineScan_") == 0 || cmd.compare(0, 12, "Ptz_Pattern_") == 0 ||
           cmd.compare(0, 9, "Ptz_Tour_") == 0 || cmd.compare(0, 14, "Ptz_WatchMode_") == 0 ||
           cmd == "Ptz_QuickUse_WatchModeStart" || cmd == "Ptz_QuickUse_WatchModeStop";
}

// The version 2 state of a channel, replayed from the commands the device took.
Json::Value ver2StateOf(const zqdevsimdevice &device, const std::string &key)
{
    Json::Value state;
    state["current_cruise_mode"] = "No_Cruise";
    Json::Value traces(Json::arrayValue);
    for (int t = 0; t < kTraces; ++t)
        traces.append(Json::Value(Json::arrayValue));
    state["trace_number"] = 0;
    state["trace_interval"] = 15;
    Json::Value patterns(Json::arrayValue);
    for (int p = 0; p < kPatterns; ++p)
        patterns.append(false);
    state["pattern_scan_number"] = 0;
    state["line_scan_area"] = false;
    state["line_scan_speed"] = "middle";
    state["watch_mode_mode"] = "Mode_Default_Cruise";
    state["watch_mode_time"] = 30;
    const std::size_t head = std::char_traits<char>::length(kVer2Log);
    for (const std::string &line : device.log()) {
        if (line.compare(0, head, kVer2Log) != 0)
            continue;
        const std::size_t space = line.find(' ', head);
        Json::Value d;
        if (space == std::string::npos || line.substr(head, space - head) != key || !parseJson(line.substr(space + 1), d))
            continue;
        const std::string cmd = d["cmd"].asString();
        if (cmd == "Ptz_Tour_Save" || cmd == "Ptz_Tour_Start") {
            for (Json::ArrayIndex t = 0; t < d["trace_preset_point"].size(); ++t)
                traces[t] = d["trace_preset_point"][t];
            state["trace_number"] = d["trace_number"];
            state["trace_interval"] = d["trace_interval"];
        } else if (cmd == "Ptz_Pattern_RecordStop" || cmd == "Ptz_Pattern_Delete") {
            patterns[d["pattern_scan_number"].asInt()] = cmd == "Ptz_Pattern_RecordStop";
        } else if (cmd == "Ptz_LineScan_EndPoint") {
            state["line_scan_area"] = true;
        }
        if (cmd.compare(0, 13, "Ptz_LineScan_") == 0)
            state["line_scan_speed"] = d["line_scan_speed"];
        if (cmd.compare(0, 14, "Ptz_WatchMode_") == 0) {
            state["watch_mode_mode"] = d["watch_mode_mode"];
            state["watch_mode_time"] = d["watch_mode_time"];
            if (d.isMember("watch_mode_num"))
                state["watch_mode_num"] = d["watch_mode_num"];
        }
        if (cmd == "Ptz_Pattern_CruiseStart")
            state["pattern_scan_number"] = d["pattern_scan_number"];
        const struct
        {
            const char *start, *stop, *mode;
        } cruises[] = {{"Ptz_Tour_Start", "Ptz_Tour_Stop", "Mode_Trace"},
                       {"Ptz_Pattern_CruiseStart", "Ptz_Pattern_CruiseStop", "Mode_Pattern_Scan"},
                       {"Ptz_LineScan_CruiseStart", "Ptz_LineScan_CruiseStop", "Mode_Line_Scan"},
                       {"Ptz_WatchMode_CruiseStart", "Ptz_WatchMode_CruiseStop", "Mode_Watch_Mode"},
                       {"Ptz_QuickUse_WatchModeStart", "Ptz_QuickUse_WatchModeStop", "Mode_Watch_Mode"}};
        for (const auto &c : cruises) {
            if (cmd == c.start)
                state["current_cruise_mode"] = c.mode;
            else if (cmd == c.stop)
                state["current_cruise_mode"] = "No_Cruise";
        }
    }
    state["trace_preset_point"] = traces;
    state["pattern_scan_number_isset"] = patterns;
    state["belt_times_use"] = 0;
    state["point_times_use"] = 0;
    return state;
}

} // namespace

void zqdevsimPtzRoutes()
{
    zqdevsimapi::addRoute("/API/PreviewChannel/PTZ/Range", true, [](const call &c, Json::Value &data) {
        std::string key;
        if (!zqdevsimapi::requestChannel(c, key))
            return std::string(kIllegal);
        data["channel"] = key;
        if (c.device.config().ptzVersion > 0)
            data["ptz_version"] = c.device.config().ptzVersion >= 3 ? "3.0" : "2.0";
        data["speed"] = span(1, 100);
        for (const char *lens : {"zoom_minus_add", "focus_minus_add", "iris_minus_add"})
            data[lens]["disable"] = false;
        const auto items = [](std::initializer_list<const char *> words) {
            Json::Value v(Json::arrayValue);
            for (const char *w : words)
                v.append(w);
            Json::Value o;
            o["items"] = v;
            return o;
        };
        data["ptz_direction_control"] = items({"Ptz_Cmd_Up", "Ptz_Cmd_UpRight", "Ptz_Cmd_Right", "Ptz_Cmd_DownRight",
                                               "Ptz_Cmd_CircleCenter", "Ptz_Cmd_Down", "Ptz_Cmd_DownLeft",
                                               "Ptz_Cmd_Left", "Ptz_Cmd_UpLeft"});
        data["quick_use"] = items({"Ptz_QuickUse_3DPosition", "Ptz_QuickUse_AutoFocus", "Ptz_QuickUse_WatchMode",
                                   "Ptz_QuickUse_PtzReset", "Ptz_QuickUse_LensReset",
                                   "Ptz_QuickUse_ManualHumanTrace"});
        data["line_scan_speed"] = items({"low", "middle", "high"});
        data["watch_mode_mode"] = items({"Mode_Default_Cruise", "Mode_Watch_Point", "Mode_Line_Scan", "Mode_Trace",
                                         "Mode_Pattern_Scan"});
        data["trace_scan_speed"] = span(1, 10, 5);
        data["x1"] = span(0, 3600);
        data["x2"] = span(0, 3600);
        data["y1"] = span(-900, 900);
        data["y2"] = span(-900, 900);
        Json::Value modes(Json::arrayValue);
        for (const char *m : {"Mode_Preset_Point", "Mode_Watch_Mode", "Mode_Line_Scan", "Mode_Trace", "Mode_Pattern_Scan"})
            modes.append(m);
        data["advanced_mode"]["items"] = modes;
        data["trace_interval"] = span(1, 60, 15);
        data["watch_mode_time"] = span(5, 720, 30);
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/PTZ/Get", true, [](const call &c, Json::Value &data) {
        std::string key;
        if (!zqdevsimapi::requestChannel(c, key))
            return std::string(kIllegal);
        data["channel"] = key;
        Json::Value presets(Json::arrayValue);
        for (int n : presetsOf(c.device, key))
            presets.append(n);
        // The version 2 panel's preset rows: the first rows always, and every preset set beyond them.
        Json::Value rows(Json::arrayValue);
        const std::set<int> set = presetsOf(c.device, key);
        std::set<int> numbers = set;
        for (int n = 1; n <= kPresetRows; ++n)
            numbers.insert(n);
        for (int n : numbers) {
            Json::Value row;
            row["no"] = n;
            row["name"] = "Preset " + std::to_string(n);
            row["add"] = set.count(n) > 0;
            rows.append(row);
        }
        data["preset_point"] = presets;
        data["preset_point_obj"] = rows;
        const Json::Value ver2 = ver2StateOf(c.device, key);
        for (const std::string &member : ver2.getMemberNames())
            data[member] = ver2[member];
        data["zoom_slider"] = 50;
        data["focus_slider"] = 50;
        data["zoom_step"] = 1;
        data["focus_step"] = 1;
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/PTZ/Control", true, [](const call &c, Json::Value &) {
        std::string key;
        if (!zqdevsimapi::requestChannel(c, key))
            return std::string(kIllegal);
        const bool coax = c.data["utc_cmd"].isString();
        if (!coax && !c.data["cmd"].isString())
            return std::string(kIllegal);
        const std::string cmd = coax ? c.data["utc_cmd"].asString() : c.data["cmd"].asString();
        const bool add = cmd == "Ptz_Cmd_AddPreset", clear = cmd == "Ptz_Cmd_ClearPreset";
        if (add || clear || cmd == "Ptz_Cmd_CallPreset" || cmd == "Ptz_PresetPoint_ChangeName") {
            const Json::Value &n = c.data.isMember("preset_point_index") ? c.data["preset_point_index"]
                                                                          : c.data["preset_point_no"];
            if (!n.isInt() || n.asInt() < 1 || n.asInt() > kMaxPreset)
                return std::string(kIllegal);
            if (add || clear)
                c.device.addLog(std::string(kPresetLog) + (add ? "set " : "clear ") + key + " " +
                                std::to_string(n.asInt()));
        }
        if (isVer2(cmd)) {
            const std::string refused = checkVer2(cmd, c.data);
            if (!refused.empty())
                return refused;
            c.device.addLog(kVer2Log + key + " " + compactJson(c.data));
        }
        c.device.addLog("api ptz ch=" + key + " cmd=" + cmd +
                        (c.data["state"].isString() ? " state=" + c.data["state"].asString() : std::string()));
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/PTZ/Control/Progress", true, [](const call &c, Json::Value &data) {
        std::string key;
        if (!zqdevsimapi::requestChannel(c, key))
            return std::string(kIllegal);
        data["channel"] = key;
        data["zoom_progress"] = 100;
        data["focus_progress"] = 100;
        return std::string(kSuccess);
    });
}
