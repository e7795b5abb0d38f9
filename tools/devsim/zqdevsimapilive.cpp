#include "zqdevsimapilive.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include <ctime>

namespace {

using call = zqdevsimapi::call;
constexpr const char *kSuccess = "success";
constexpr const char *kIllegal = "illegal_param";
constexpr const char *kZeroSetPath = "/API/PreviewChannel/ZeroChnState/Set";
constexpr int kTagNameMaxLen = 32;
constexpr int kSplitPicture = 200;
constexpr const char *kStitchSetPath = "/API/SystemConfig/ImageStitching/Set";
constexpr double kStitchDistance = 10.0;
constexpr double kStitchMin = 5;
constexpr double kStitchMax = 50;

int splitMode(int channels)
{
    return channels <= 4 ? 4 : channels <= 9 ? 9 : 16;
}

// The "data" of the newest set of the path that the device took, or null.
Json::Value lastSet(const call &c, const char *path, bool (*taken)(const Json::Value &data))
{
    const auto sets = c.device.apiRequests(path);
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        Json::Value body;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        const std::string &text = it->body;
        if (reader->parse(text.data(), text.data() + text.size(), &body, &errors) && body["data"].isObject()
            && (!taken || taken(body["data"])))
            return body["data"];
    }
    return Json::Value();
}

bool stitchSetTaken(const Json::Value &data)
{
    const Json::Value &infos = data["channel_info"];
    if (!infos.isObject() || infos.empty())
        return false;
    for (const std::string &key : infos.getMemberNames()) {
        const Json::Value &d = infos[key]["ds_distance"];
        if (!d.isNumeric() || d.asDouble() < kStitchMin || d.asDouble() > kStitchMax)
            return false;
    }
    return true;
}

std::string two(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

void zqdevsimLiveRoutes()
{
    zqdevsimapi::addRoute("/API/PreviewChannel/ZeroChnState/Get", true, [](const call &c, Json::Value &data) {
        const int channels = c.device.config().channels;
        const Json::Value set = lastSet(c, kZeroSetPath, nullptr);
        const int encode = set["encode_ch"].isInt() ? set["encode_ch"].asInt() : kSplitPicture;
        const int mode = set["preview_mode"].isInt() ? set["preview_mode"].asInt() : 0;
        data["split_mode"] = splitMode(channels);
        data["preview_mode"] = mode;
        data["encode_ch"] = encode;
        Json::Value list(Json::arrayValue);
        for (int i = 0; i < splitMode(channels); ++i)
            list.append(i < channels ? i : 32);
        data["chn_list"] = list;
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute(kZeroSetPath, true, [](const call &c, Json::Value &) {
        const bool ok = c.data["encode_ch"].isInt() && c.data["preview_mode"].isInt();
        return std::string(ok ? kSuccess : kIllegal);
    });
    zqdevsimapi::addRoute("/API/SystemConfig/DateTime/Get", true, [](const call &, Json::Value &data) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        data["date"] = std::to_string(local.tm_year + 1900) + "-" + two(local.tm_mon + 1) + "-" + two(local.tm_mday);
        data["time"] = two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec);
        data["date_format"] = "YYYY-MM-DD";
        data["time_format"] = "24";
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/Playback/Tag/Range", true, [](const call &, Json::Value &data) {
        data["Tag_name"]["max_len"] = kTagNameMaxLen;
        data["Tag_name"]["type"] = "string";
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute("/API/Playback/Tag/Set", true, [](const call &c, Json::Value &) {
        const bool ok = c.data["Tag_name"].isString() && !c.data["Tag_name"].asString().empty() &&
                        c.data["Tag_name"].asString().size() <= size_t(kTagNameMaxLen);
        return std::string(ok ? kSuccess : kIllegal);
    });
    zqdevsimapi::addRoute("/API/SystemConfig/ImageStitching/Get", true, [](const call &c, Json::Value &data) {
        if (!c.data["channel"].isString())
            return std::string(kIllegal);
        const std::string key = c.data["channel"].asString();
        Json::Value &info = data["channel_info"][key];
        const Json::Value set = lastSet(c, kStitchSetPath, stitchSetTaken)["channel_info"][key]["ds_distance"];
        info["ds_distance"] = set.isNumeric() ? set.asDouble() : kStitchDistance;
        info["ds_distance_range"]["min"] = kStitchMin;
        info["ds_distance_range"]["max"] = kStitchMax;
        return std::string(kSuccess);
    });
    zqdevsimapi::addRoute(kStitchSetPath, true, [](const call &c, Json::Value &) {
        return std::string(stitchSetTaken(c.data) ? kSuccess : kIllegal);
    });
    zqdevsimapi::addRoute("/API/PreviewChannel/Floodlight2AudioAlarm/Set", true,
                          [](const call &, Json::Value &) { return std::string(kSuccess); });
}
