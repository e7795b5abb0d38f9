#include "zqdevsimapioutputs.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include <map>
#include <sstream>
#include <vector>

namespace {

using call = zqdevsimapi::call;
constexpr const char *kSuccess = "success";
constexpr const char *kIllegal = "illegal_param";
constexpr const char *kBabyLog = "api babymode ";
constexpr const char *kAlarmLog = "api manualalarm ";
constexpr int kChannelOutputs = 2;

bool startsWith(const std::string &line, const char *prefix)
{
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// "CHn" with n from 1 to the channel count.
bool isChKey(const zqdevsimdevice &device, const std::string &key)
{
    for (int i = 0; i < device.config().channels; ++i)
        if (key == "CH" + std::to_string(i + 1))
            return true;
    return false;
}

bool babyModeOf(const zqdevsimdevice &device, const std::string &key)
{
    bool on = false;
    for (const std::string &line : device.log()) {
        if (!startsWith(line, kBabyLog))
            continue;
        std::istringstream in(line.substr(std::char_traits<char>::length(kBabyLog)));
        std::string channel;
        int value = 0;
        if (in >> channel >> value && channel == key)
            on = value != 0;
    }
    return on;
}

std::vector<std::string> alarmOutputs(const zqdevsimdevice &device)
{
    std::vector<std::string> names = {"Local->1", "Local->2"};
    for (int i = 0; i < device.config().channels && i < kChannelOutputs; ++i)
        names.push_back("CH" + std::to_string(i + 1) + "->1");
    return names;
}

std::map<std::string, bool> alarmStates(const zqdevsimdevice &device)
{
    std::map<std::string, bool> states;
    for (const std::string &name : alarmOutputs(device))
        states[name] = false;
    for (const std::string &line : device.log()) {
        if (!startsWith(line, kAlarmLog))
            continue;
        std::istringstream in(line.substr(std::char_traits<char>::length(kAlarmLog)));
        std::string name;
        int value = 0;
        if (in >> name >> value && states.count(name))
            states[name] = value != 0;
    }
    return states;
}

} // namespace

void zqdevsimOutputRoutes()
{
    zqdevsimapi::addRoute("/API/PreviewChannel/BabyMode/Get", true, [](const call &c, Json::Value &data) {
        const Json::Value &channel = c.data["channel"];
        if (!channel.isString() || !c.device.hasChannelKey(channel.asString()))
            return std::string(kIllegal);
        data["channel"] = channel.asString();
        data["enable"] = babyModeOf(c.device, channel.asString());
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/BabyMode/Set", true, [](const call &c, Json::Value &) {
        const Json::Value &channel = c.data["channel"];
        const Json::Value &enable = c.data["enable"];
        if (!channel.isString() || !c.device.hasChannelKey(channel.asString()) || !enable.isBool())
            return std::string(kIllegal);
        c.device.addLog(kBabyLog + channel.asString() + (enable.asBool() ? " 1" : " 0"));
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/ControlBtn/Set", true, [](const call &c, Json::Value &) {
        const Json::Value &channel = c.data["channel"];
        const Json::Value &on = c.data["privacy_protection"];
        if (!channel.isString() || !isChKey(c.device, channel.asString()) || !on.isBool() ||
            c.data["operation_type"] != Json::Value("privacy_protection"))
            return std::string(kIllegal);
        c.device.addLog("api privacy " + channel.asString() + (on.asBool() ? " 1" : " 0"));
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/DoorControlStatus/Set", true, [](const call &c, Json::Value &) {
        const Json::Value &info = c.data["channel_info"];
        if (!info.isObject() || info.size() != 1)
            return std::string(kIllegal);
        const std::string key = info.getMemberNames().front();
        const Json::Value &status = info[key]["door_status"];
        if (!isChKey(c.device, key) || !status.isString() ||
            (status.asString() != "Closed" && status.asString() != "Unlock"))
            return std::string(kIllegal);
        c.device.addLog("api door " + key + " " + status.asString());
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/ManualAlarm/Get", true, [](const call &c, Json::Value &data) {
        data = Json::objectValue;
        for (const auto &state : alarmStates(c.device))
            data[state.first] = state.second;
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/ManualAlarm/Set", true, [](const call &c, Json::Value &) {
        const std::vector<std::string> names = alarmOutputs(c.device);
        if (!c.data.isObject() || c.data.size() != names.size())
            return std::string(kIllegal);
        for (const std::string &name : names)
            if (!c.data[name].isBool())
                return std::string(kIllegal);
        for (const std::string &name : names)
            c.device.addLog(kAlarmLog + name + (c.data[name].asBool() ? " 1" : " 0"));
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/Maintenance/MobileDevInfo/Set", true, [](const call &c, Json::Value &) {
        const Json::Value &value = c.data["MobileDevEnable"];
        if (!value.isString() || (value.asString() != "0" && value.asString() != "1"))
            return std::string(kIllegal);
        c.device.addLog("api mobiledev " + value.asString());
        return std::string(kSuccess);
    });
}
