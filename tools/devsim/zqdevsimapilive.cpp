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

int splitMode(int channels)
{
    return channels <= 4 ? 4 : channels <= 9 ? 9 : 16;
}

// The "data" of the newest set the device took, or null.
Json::Value lastZeroSet(const call &c)
{
    const auto sets = c.device.apiRequests(kZeroSetPath);
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        Json::Value body;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        const std::string &text = it->body;
        if (reader->parse(text.data(), text.data() + text.size(), &body, &errors) && body["data"].isObject())
            return body["data"];
    }
    return Json::Value();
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
        const Json::Value set = lastZeroSet(c);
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
    zqdevsimapi::addRoute("/API/PreviewChannel/Floodlight2AudioAlarm/Set", true,
                          [](const call &, Json::Value &) { return std::string(kSuccess); });
}
