#include "zqdevsimapiptz.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include <set>
#include <sstream>

namespace {

using call = zqdevsimapi::call;
constexpr const char *kSuccess = "success";
constexpr const char *kIllegal = "illegal_param";
constexpr const char *kPresetLog = "api ptz preset ";
constexpr int kMaxPreset = 255;

bool knownChannel(const call &c, std::string &key)
{
    if (!c.data["channel"].isString())
        return false;
    key = c.data["channel"].asString();
    for (int i = 0; i < c.device.config().channels; ++i)
        if (c.device.channelKey(i) == key)
            return true;
    return false;
}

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

} // namespace

void zqdevsimPtzRoutes()
{
    zqdevsimapi::addRoute("/API/PreviewChannel/PTZ/Range", true, [](const call &c, Json::Value &data) {
        std::string key;
        if (!knownChannel(c, key))
            return std::string(kIllegal);
        data["channel"] = key;
        if (c.device.config().ptzVersion > 0)
            data["ptz_protocol_version"] = "2.0";
        data["speed"] = span(1, 100);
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
        if (!knownChannel(c, key))
            return std::string(kIllegal);
        data["channel"] = key;
        Json::Value presets(Json::arrayValue);
        for (int n : presetsOf(c.device, key))
            presets.append(n);
        data["preset_point"] = presets;
        data["zoom_slider"] = 50;
        data["focus_slider"] = 50;
        data["zoom_step"] = 1;
        data["focus_step"] = 1;
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/PTZ/Control", true, [](const call &c, Json::Value &) {
        std::string key;
        if (!knownChannel(c, key))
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
        c.device.addLog("api ptz ch=" + key + " cmd=" + cmd +
                        (c.data["state"].isString() ? " state=" + c.data["state"].asString() : std::string()));
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/PTZ/Control/Progress", true, [](const call &c, Json::Value &data) {
        std::string key;
        if (!knownChannel(c, key))
            return std::string(kIllegal);
        data["channel"] = key;
        data["zoom_progress"] = 100;
        data["focus_progress"] = 100;
        return std::string(kSuccess);
    });
}
