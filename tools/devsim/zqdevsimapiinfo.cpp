#include "zqdevsimapiinfo.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include <algorithm>

namespace {

using call = zqdevsimapi::call;

constexpr const char *kSuccess = "success";
constexpr const char *kIllegal = "illegal_param";
constexpr int kOsdNameMaxLen = 31;
constexpr int kChannelNameMaxLen = 63;
constexpr size_t kDeviceNameMaxBytes = 63;
constexpr int kRecordKbpsPerChannel = 2048;
constexpr int kSubKbps = 512;
constexpr int kMobileKbps = 256;
constexpr int kTotalBandwidthKbps = 102400;

bool recorder(const call &c)
{
    return c.device.config().kind == "recorder";
}

int diskCount(const zqdevsimdeviceconfig &cfg)
{
    return cfg.disks >= 0 ? cfg.disks : (cfg.kind == "recorder" ? 1 : 0);
}

int mainKbps(const zqdevsimdeviceconfig &cfg)
{
    return cfg.mainBitrateKbps > 0 ? cfg.mainBitrateKbps : kRecordKbpsPerChannel;
}

std::string size(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string stream(int width, int height, int fps, int kbps)
{
    return size(width, height) + ", " + std::to_string(fps) + "fps, " + std::to_string(kbps) + "Kbps";
}

// Recording seconds that a size in MB holds at the device's recording rate.
int64_t recordSeconds(const zqdevsimdeviceconfig &cfg, int64_t mb)
{
    const int64_t kbps = int64_t(kRecordKbpsPerChannel) * std::max(1, cfg.channels);
    return mb * 8 * 1024 / kbps;
}

std::string cameraType(const zqdevsimdeviceconfig &cfg, int channel)
{
    if (channel < cfg.analogChannels)
        return "Analog";
    if (channel >= cfg.channels - cfg.wirelessChannels)
        return "Wireless";
    return "Digital";
}

// Names are shown by clients as they are; a device keeps them short and free of control characters.
bool validName(const std::string &name, size_t maxBytes)
{
    if (name.empty() || name.size() > maxBytes)
        return false;
    return std::none_of(name.begin(), name.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

// One member per channel, under the channel's key.
template <class F>
Json::Value perChannel(const call &c, F member)
{
    Json::Value channels(Json::objectValue);
    for (int i = 0; i < c.device.config().channels; ++i)
        channels[c.device.channelKey(i)] = member(i);
    return channels;
}

Json::Value page(const char *title, const char *name)
{
    Json::Value p;
    p["title"] = title;
    p["page"] = name;
    return p;
}

Json::Value menuEntry(const char *title, const std::vector<std::pair<const char *, Json::Value>> &subs)
{
    Json::Value entry;
    entry["title"] = title;
    entry["sub"] = Json::arrayValue;
    for (const auto &s : subs) {
        Json::Value sub;
        sub["title"] = s.first;
        sub["pages"] = s.second;
        entry["sub"].append(sub);
    }
    return entry;
}

Json::Value pages(std::initializer_list<Json::Value> list)
{
    Json::Value out(Json::arrayValue);
    for (const Json::Value &p : list)
        out.append(p);
    return out;
}

Json::Value deviceMenu(const call &c)
{
    const bool ai = c.device.config().kind == "aicamera";
    Json::Value main(Json::arrayValue);
    // Clients stop reading the menu at "Display", so the AI entries come before it.
    if (ai) {
        main.append(menuEntry("AI", {{"Setup", pages({page("Face Detection", "ai_fd"), page("Object Detection", "ai_od")})},
                                     {"Database", pages({page("Face Database", "ai_face_db")})}}));
        main.append(menuEntry("Intelligent",
                              {{"Reporting", pages({page("Basic Intelligent", "chn_intelligent_analysis")})}}));
    }
    Json::Value channel(Json::arrayValue);
    if (recorder(c))
        channel.append(page("Channel Config", "channel_config"));
    channel.append(page("Live", "live"));
    channel.append(page("Image Control", "image_control"));
    main.append(menuEntry("Display", {{"Channel", channel}}));
    main.append(menuEntry("Record", {{"Record", pages({page("Schedule", "record_schedule")})}}));
    main.append(menuEntry("Network", {{"General", pages({page("Network", "network_general")})}}));
    main.append(menuEntry("System", {{"Information", pages({page("Base", "system_base")})}}));
    return main;
}

void deviceRoutes()
{
    zqdevsimapi::addRoute("/API/Login/DevicePage/Get", true, [](const call &c, Json::Value &data) {
        data["main"] = deviceMenu(c);
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/ChannelConfig/OSD/Range", true, [](const call &c, Json::Value &data) {
        Json::Value items(Json::objectValue);
        for (int i = 0; i < c.device.config().channels; ++i) {
            Json::Value ch;
            ch["items"]["name"]["items"]["text"]["max_len"] = kOsdNameMaxLen;
            if (recorder(c))
                ch["items"]["channel_name"]["max_len"] = kChannelNameMaxLen;
            items["CH" + std::to_string(i + 1)] = ch;
        }
        data["channel_info"]["items"] = items;
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/ChannelConfig/OSD/Get", true, [](const call &c, Json::Value &data) {
        data["channel_info"] = perChannel(c, [&c](int i) {
            Json::Value ch;
            ch["name"]["enable"] = true;
            ch["name"]["text"] = c.device.osdName(i);
            ch["date"]["enable"] = true;
            ch["date"]["format"] = "YYYY-MM-DD";
            return ch;
        });
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/ChannelConfig/OSD/Set", true, [](const call &c, Json::Value &) {
        const Json::Value &channels = c.data.isObject() ? c.data["channel_info"] : Json::Value::nullSingleton();
        if (!channels.isObject())
            return std::string(kIllegal);
        // Every name is checked before one is taken; channels the device does not have are passed over.
        std::vector<std::pair<int, std::string>> names;
        for (int i = 0; i < c.device.config().channels; ++i) {
            const Json::Value &ch = channels[c.device.channelKey(i)];
            if (ch.isNull())
                continue;
            const Json::Value &text = ch.isObject() && ch["name"].isObject() ? ch["name"]["text"] : Json::Value::nullSingleton();
            if (!text.isString() || !validName(text.asString(), size_t(kOsdNameMaxLen)))
                return std::string(kIllegal);
            names.emplace_back(i, text.asString());
        }
        for (const auto &n : names)
            c.device.setOsdName(n.first, n.second);
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/ChannelConfig/ChannelConfig/Get", true, [](const call &c, Json::Value &data) {
        data["channel_info"] = perChannel(c, [&c](int i) {
            Json::Value ch;
            ch["camera_type"] = cameraType(c.device.config(), i);
            ch["channel_name"] = c.device.channelKey(i);
            ch["status"] = c.device.channelOnline(i) ? "Online" : "Offline";
            ch["protocol"] = "Private";
            return ch;
        });
        return std::string(kSuccess);
    });
}

void informationRoutes()
{
    zqdevsimapi::addRoute("/API/SystemInfo/Base/Get", true, [](const call &c, Json::Value &data) {
        const zqdevsimdeviceconfig &cfg = c.device.config();
        const Json::Value net = c.device.searchAnswer();
        data["device_id"] = std::to_string(c.device.index() + 1);
        data["device_name"] = c.device.name();
        data["device_type"] = c.device.model();
        data["hardware_version"] = "V1.0";
        data["software_version"] = cfg.version;
        data["ie_client_version"] = "V1.0.0";
        data["video_format"] = "PAL";
        const int disks = diskCount(cfg);
        if (disks > 0)
            data["hdd_volume"] = std::to_string(int64_t(disks) * cfg.diskTotalMb / 1024) + "GB";
        data["ip_address"] = net["ip"];
        data["web"] = std::to_string(c.device.httpPort());
        if (c.device.mediaPort() > 0)
            data["client"] = std::to_string(c.device.mediaPort());
        data["mac_address"] = c.device.mac();
        data["network_state"] = "Connected";
        data["p2p_id"] = c.device.p2pId();
        data["qrcode_str"] = "zqp2p://" + c.device.p2pId();
        data["cloud_id"] = cfg.cloudId;
        data["serial_number"] = cfg.serial;
        // Members of the earlier form, for clients that read them.
        data["mac_addr"] = c.device.mac();
        data["channel_num"] = cfg.channels;
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/SystemInfo/Channel/Get", true, [](const call &c, Json::Value &data) {
        const zqdevsimdeviceconfig &cfg = c.device.config();
        data["channel_info"] = perChannel(c, [&](int i) {
            Json::Value ch;
            ch["alias"] = c.device.channelKey(i);
            ch["state"] = c.device.channelOnline(i) ? "Online" : "Offline";
            ch["mainstream"] = stream(cfg.mainWidth, cfg.mainHeight, cfg.fps, mainKbps(cfg));
            ch["substream"] = stream(cfg.subWidth, cfg.subHeight, cfg.fps, kSubKbps);
            ch["mobile_stream"] = stream(cfg.subWidth, cfg.subHeight, std::min(cfg.fps, 15), kMobileKbps);
            ch["motion_detection"] = "On";
            return ch;
        });
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/SystemInfo/Record/Get", true, [](const call &c, Json::Value &data) {
        const zqdevsimdeviceconfig &cfg = c.device.config();
        data["channel_info"] = perChannel(c, [&](int i) {
            Json::Value ch;
            ch["record_state"] = c.device.channelOnline(i) ? "Recording" : "No Record";
            ch["record_switch"] = "On";
            ch["stream_type"] = "Mainstream";
            ch["resolution"] = size(cfg.mainWidth, cfg.mainHeight);
            ch["fps"] = std::to_string(cfg.recordFps);
            ch["bitrate"] = std::to_string(mainKbps(cfg)) + "Kbps";
            return ch;
        });
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/SystemInfo/Network/Get", true, [](const call &c, Json::Value &data) {
        const zqdevsimdeviceconfig &cfg = c.device.config();
        const Json::Value net = c.device.searchAnswer();
        Json::Value &lan = data["lan"];
        lan["dhcp"] = "Off";
        lan["ip_address"] = net["ip"];
        lan["subnet_mask"] = net["netmask"];
        lan["gateway"] = net["gateway"];
        lan["mac_address"] = c.device.mac();
        if (!cfg.ipv6.empty())
            lan["ipv6_address"] = cfg.ipv6;
        data["dns1"] = net["dns1"];
        data["dns2"] = net["dns2"];
        Json::Value &port = data["port"];
        port["web"] = std::to_string(c.device.httpPort());
        port["http_port"] = std::to_string(c.device.httpPort());
        if (c.device.mediaPort() > 0)
            port["client"] = std::to_string(c.device.mediaPort());
        if (c.device.httpsPort() > 0)
            port["https"] = std::to_string(c.device.httpsPort());
        port["rtsp"] = "554";
        data["bandwidth"]["total_bandwidth"] = std::to_string(kTotalBandwidthKbps) + "Kbps";
        data["bandwidth"]["used_bandwidth"] = std::to_string(mainKbps(cfg) * cfg.channels) + "Kbps";
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/StorageConfig/Disk/Get", true, [](const call &c, Json::Value &data) {
        const zqdevsimdeviceconfig &cfg = c.device.config();
        data["disk_info"] = Json::arrayValue;
        for (int i = 0; i < diskCount(cfg); ++i) {
            Json::Value disk;
            disk["id"] = i + 1;
            disk["serial_no"] = cfg.serial + "-D" + std::to_string(i + 1);
            disk["model"] = "ZQ-HDD";
            disk["status"] = "Normal";
            disk["total_size"] = Json::Int64(cfg.diskTotalMb);
            disk["free_size"] = Json::Int64(cfg.diskFreeMb);
            disk["total_time"] = Json::Int64(recordSeconds(cfg, cfg.diskTotalMb));
            disk["free_time"] = Json::Int64(recordSeconds(cfg, cfg.diskFreeMb));
            data["disk_info"].append(disk);
        }
        return std::string(kSuccess);
    });
}

void settingRoutes()
{
    zqdevsimapi::addRoute("/API/SystemConfig/User/Get", true, [](const call &c, Json::Value &data) {
        const std::vector<zqdevsimuser> users = c.device.users();
        Json::Value &info = data["user_info"];
        info["users"] = Json::arrayValue;
        for (size_t i = 0; i < users.size(); ++i) {
            Json::Value u;
            u["username"] = users[i].name;
            u["enable"] = !users[i].disabled;
            u["user_type"] = i == 0 ? "Admin" : "Normal";
            if (i == 0) {
                info["ADMIN"] = u;
                info["ADMIN"]["recover_password_show"] = true;
            }
            info["users"].append(u);
        }
        return std::string(kSuccess);
    });
    // The older recorders and the newer cameras name the same switch differently.
    for (const auto &form : {std::make_pair("/API/AlarmConfig/Disarming/", "disarming"),
                             std::make_pair("/API/AlarmConfig/IPCDisarming/", "enable")}) {
        const std::string member = form.second;
        zqdevsimapi::addRoute(std::string(form.first) + "Get", true, [member](const call &c, Json::Value &data) {
            data[member] = c.device.disarmed();
            return std::string(kSuccess);
        });
        zqdevsimapi::addRoute(std::string(form.first) + "Set", true, [member](const call &c, Json::Value &) {
            if (!c.data.isObject() || !c.data[member].isBool())
                return std::string(kIllegal);
            c.device.setDisarmed(c.data[member].asBool());
            c.device.addLog("disarming " + std::string(c.data[member].asBool() ? "on" : "off"));
            return std::string(kSuccess);
        });
    }
    zqdevsimapi::addRoute("/API/SystemConfig/General/Get", true, [](const call &c, Json::Value &data) {
        data["device_name"] = c.device.name();
        data["device_id"] = std::to_string(c.device.index() + 1);
        data["autoOpenPreview"] = c.device.autoOpenPreview();
        data["video_format"] = "PAL";
        data["language"] = "English";
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/SystemConfig/General/Set", true, [](const call &c, Json::Value &) {
        // Checked whole before anything is taken, so that a refused request changes nothing.
        if (!c.data.isObject())
            return std::string(kIllegal);
        const Json::Value &name = c.data["device_name"];
        const Json::Value &preview = c.data["autoOpenPreview"];
        if (name.isNull() && preview.isNull())
            return std::string(kIllegal);
        if (!name.isNull() && !(name.isString() && validName(name.asString(), kDeviceNameMaxBytes)))
            return std::string(kIllegal);
        if (!preview.isNull() && !preview.isBool())
            return std::string(kIllegal);
        if (name.isString()) {
            c.device.setName(name.asString());
            c.device.addLog("device name " + name.asString());
        }
        if (preview.isBool())
            c.device.setAutoOpenPreview(preview.asBool());
        return std::string(kSuccess);
    });
}

}  // namespace

void zqdevsimInfoRoutes()
{
    deviceRoutes();
    informationRoutes();
    settingRoutes();
}
