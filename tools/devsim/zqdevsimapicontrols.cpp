#include "zqdevsimapicontrols.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include <map>
#include <sstream>

namespace {

using call = zqdevsimapi::call;
constexpr const char *kSuccess = "success";
constexpr const char *kIllegal = "illegal_param";
constexpr const char *kLightLog = "api light ";
constexpr int kMaxLevel = 100;

const char *const kSwitches[] = {"floodlight_switch", "audioAlarm_switch", "redBlueLight_switch"};
const char *const kValues[] = {"floodlight_value", "audioAlarm_value"};

// The channel's state, replayed from the sets the device took ("api light CH1 floodlight_switch 1").
std::map<std::string, int> stateOf(const zqdevsimdevice &device, const std::string &key)
{
    std::map<std::string, int> state;
    const size_t prefix = std::char_traits<char>::length(kLightLog);
    for (const std::string &line : device.log()) {
        if (line.compare(0, prefix, kLightLog) != 0)
            continue;
        std::istringstream in(line.substr(prefix));
        std::string channel, name;
        int value = 0;
        if (in >> channel >> name >> value && channel == key)
            state[name] = value;
    }
    return state;
}

Json::Value range()
{
    Json::Value v;
    v["min"] = 0;
    v["max"] = kMaxLevel;
    return v;
}

} // namespace

void zqdevsimControlRoutes()
{
    zqdevsimapi::addRoute("/API/PreviewChannel/Floodlight2AudioAlarm/Get", true, [](const call &c, Json::Value &data) {
        std::string key;
        if (!zqdevsimapi::requestChannel(c, key))
            return std::string(kIllegal);
        const std::map<std::string, int> state = stateOf(c.device, key);
        data["channel"] = key;
        for (const char *name : kSwitches) {
            const auto it = state.find(name);
            data[name] = it != state.end() && it->second != 0;
        }
        for (const char *name : kValues) {
            const auto it = state.find(name);
            if (it != state.end())
                data[name] = it->second;
        }
        data["floodlight_value_range"] = range();
        data["audioAlarm_value_range"] = range();
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/Floodlight2AudioAlarm/Set", true, [](const call &c, Json::Value &) {
        std::string key;
        if (!zqdevsimapi::requestChannel(c, key))
            return std::string(kIllegal);
        const Json::Value &op = c.data["operation_type"];
        if (!op.isString() ||
            (op.asString() != "Floodlight" && op.asString() != "AudioAlarm" && op.asString() != "RedBlueLight"))
            return std::string(kIllegal);
        for (const char *name : kValues) {
            const Json::Value &v = c.data[name];
            if (!v.isNull() && (!v.isInt() || v.asInt() < 0 || v.asInt() > kMaxLevel))
                return std::string(kIllegal);
        }
        for (const char *name : kSwitches)
            if (c.data[name].isBool())
                c.device.addLog(std::string(kLightLog) + key + " " + name + " " + (c.data[name].asBool() ? "1" : "0"));
        for (const char *name : kValues)
            if (c.data[name].isInt())
                c.device.addLog(std::string(kLightLog) + key + " " + name + " " + std::to_string(c.data[name].asInt()));
        c.device.addLog("api light set " + key + " op=" + op.asString());
        return std::string(kSuccess);
    });
}
