#include "zqdevsimconfig.h"

#include <memory>

namespace zqdevsimjson {

namespace {

template <class T>
bool take(const Json::Value &json, const char *key, T &out, std::string &error);

template <>
bool take(const Json::Value &json, const char *key, int &out, std::string &error)
{
    const Json::Value &v = json[key];
    if (v.isNull())
        return true;
    if (!v.isInt()) {
        error = std::string(key) + " must be a whole number";
        return false;
    }
    out = v.asInt();
    return true;
}

template <>
bool take(const Json::Value &json, const char *key, uint32_t &out, std::string &error)
{
    const Json::Value &v = json[key];
    if (v.isNull())
        return true;
    if (!v.isUInt()) {
        error = std::string(key) + " must be a whole number of 0 or more";
        return false;
    }
    out = v.asUInt();
    return true;
}

template <>
bool take(const Json::Value &json, const char *key, uint64_t &out, std::string &error)
{
    const Json::Value &v = json[key];
    if (v.isNull())
        return true;
    if (!v.isUInt64()) {
        error = std::string(key) + " must be a whole number of 0 or more";
        return false;
    }
    out = v.asUInt64();
    return true;
}

template <>
bool take(const Json::Value &json, const char *key, int64_t &out, std::string &error)
{
    const Json::Value &v = json[key];
    if (v.isNull())
        return true;
    if (!v.isInt64()) {
        error = std::string(key) + " must be a whole number";
        return false;
    }
    out = v.asInt64();
    return true;
}

template <>
bool take(const Json::Value &json, const char *key, bool &out, std::string &error)
{
    const Json::Value &v = json[key];
    if (v.isNull())
        return true;
    if (!v.isBool()) {
        error = std::string(key) + " must be true or false";
        return false;
    }
    out = v.asBool();
    return true;
}

template <>
bool take(const Json::Value &json, const char *key, std::string &out, std::string &error)
{
    const Json::Value &v = json[key];
    if (v.isNull())
        return true;
    if (!v.isString()) {
        error = std::string(key) + " must be a text";
        return false;
    }
    out = v.asString();
    return true;
}

}  // namespace

bool readDevice(const Json::Value &j, zqdevsimdeviceconfig &d, std::string &e)
{
    if (!j.isObject()) {
        e = "a device must be an object";
        return false;
    }
    bool ok = take(j, "name", d.name, e) && take(j, "kind", d.kind, e) && take(j, "device class", d.deviceClass, e) &&
              take(j, "model bits", d.modelBits, e) && take(j, "channels", d.channels, e) &&
              take(j, "analog channels", d.analogChannels, e) && take(j, "ptz version", d.ptzVersion, e) &&
              take(j, "control bit", d.controlBit, e) && take(j, "control bit 2", d.controlBit2, e) &&
              take(j, "playback type", d.playbackType, e) && take(j, "get alarm channels", d.getAlarmChns, e) &&
              take(j, "protocol", d.protocol, e) && take(j, "https", d.https, e) &&
              take(j, "max users", d.maxUsers, e) && take(j, "max streams", d.maxStreams, e) &&
              take(j, "media port", d.mediaPort, e) && take(j, "http port", d.httpPort, e) &&
              take(j, "https port", d.httpsPort, e) && take(j, "p2p id", d.p2pId, e) && take(j, "mac", d.mac, e) &&
              take(j, "serial", d.serial, e) && take(j, "version", d.version, e) && take(j, "ipv6", d.ipv6, e) &&
              take(j, "cloud id", d.cloudId, e) &&
              take(j, "main codec", d.mainCodec, e) && take(j, "main width", d.mainWidth, e) &&
              take(j, "main height", d.mainHeight, e) && take(j, "sub width", d.subWidth, e) &&
              take(j, "sub height", d.subHeight, e) && take(j, "fps", d.fps, e) &&
              take(j, "loop seconds", d.loopSeconds, e) && take(j, "live pacing", d.livePacing, e) &&
              take(j, "grain", d.grain, e) && take(j, "main gop", d.mainGop, e) &&
              take(j, "main bitrate kbps", d.mainBitrateKbps, e) &&
              take(j, "record days", d.recordDays, e) && take(j, "record file minutes", d.recordFileMinutes, e) &&
              take(j, "record fps", d.recordFps, e) && take(j, "gbk", d.gbk, e) &&
              take(j, "activated", d.activated, e) && take(j, "model", d.model, e) && take(j, "disks", d.disks, e) &&
              take(j, "disk total mb", d.diskTotalMb, e) && take(j, "disk free mb", d.diskFreeMb, e) &&
              take(j, "wireless channels", d.wirelessChannels, e) &&
              take(j, "stitching channel", d.stitchingChannel, e);
    if (!ok)
        return false;
    if (d.kind != "recorder" && d.kind != "ipc" && d.kind != "aicamera") {
        e = "kind must be recorder, ipc or aicamera";
        return false;
    }
    if (d.protocol != "own" && d.protocol != "http") {
        e = "protocol must be own or http";
        return false;
    }
    if (d.mainCodec != "h264" && d.mainCodec != "h265") {
        e = "main codec must be h264 or h265";
        return false;
    }
    if (d.channels < 1 || d.channels > 256 || d.analogChannels < 0 || d.analogChannels > d.channels) {
        e = "channels must be 1 to 256 and analog channels at most channels";
        return false;
    }
    if (d.fps < 1 || d.fps > 60 || d.recordFps < 1 || d.recordFps > d.fps || d.loopSeconds < 1 ||
        d.recordDays < 1 || d.recordDays > 62 || d.recordFileMinutes < 1) {
        e = "fps, record fps, loop seconds, record days or record file minutes out of range";
        return false;
    }
    if (d.mainGop < 0 || d.mainGop > 600 || d.mainBitrateKbps < 0 || d.mainBitrateKbps > 100000) {
        e = "main gop must be 0 to 600 and main bitrate kbps 0 to 100000";
        return false;
    }
    if (d.disks < -1 || d.disks > 16 || d.diskTotalMb < 0 || d.diskFreeMb < 0 || d.diskFreeMb > d.diskTotalMb ||
        d.wirelessChannels < 0 || d.wirelessChannels > d.channels - d.analogChannels) {
        e = "disks must be -1 to 16, disk free mb at most disk total mb and wireless channels at most the IP channels";
        return false;
    }
    const Json::Value &users = j["users"];
    if (users.isArray()) {
        d.users.clear();
        for (const Json::Value &u : users) {
            zqdevsimuser user;
            if (!u.isObject() || !take(u, "name", user.name, e) || !take(u, "password", user.password, e) ||
                !take(u, "disabled", user.disabled, e) || !take(u, "no right", user.noRight, e) ||
                !take(u, "force change", user.forceChange, e))
                return false;
            d.users.push_back(user);
        }
    }
    const Json::Value &events = j["events"];
    if (events.isArray()) {
        d.events.clear();
        for (const Json::Value &v : events) {
            zqdevsimevent ev;
            if (!v.isObject() || !take(v, "type", ev.type, e) || !take(v, "start second", ev.startSecond, e) ||
                !take(v, "seconds", ev.seconds, e))
                return false;
            if (ev.startSecond < 0 || ev.seconds < 1 || ev.startSecond + ev.seconds > 86400) {
                e = "an event must lie within one day";
                return false;
            }
            d.events.push_back(ev);
        }
    }
    return true;
}

bool readConfig(const Json::Value &j, zqdevsimconfig &c, std::string &e)
{
    if (!j.isObject()) {
        e = "the configuration must be an object";
        return false;
    }
    if (!take(j, "search port", c.searchPort, e) || !take(j, "forwarder port", c.forwarderPort, e) ||
        !take(j, "control port", c.controlPort, e) || !take(j, "data folder", c.dataFolder, e))
        return false;
    const Json::Value &devices = j["devices"];
    if (devices.isArray()) {
        for (const Json::Value &d : devices) {
            zqdevsimdeviceconfig device;
            if (!readDevice(d, device, e))
                return false;
            c.devices.push_back(device);
        }
    }
    return true;
}

std::string write(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool parse(const std::string &text, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    out = Json::Value();
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

}  // namespace zqdevsimjson
