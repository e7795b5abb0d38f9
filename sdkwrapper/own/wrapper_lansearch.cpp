#include "wrapper_lansearch.h"

#include "wrapper_bytes.h"
#include "wrapper_json.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One per search: the user value of the library's callbacks, freed at the end of the search.
struct searchContext
{
    sdkwrapper_search_callback callback;
    void *user;
    int oem;
};

// The OEM number whose devices report their alarm pins and two-way talk.
constexpr int kOemWithPins = 11;

struct oemName
{
    const char *name;
    int number;
};

// Customer names and codes of the customer configuration; the numbers are the network library's.
const oemName kOemNames[] = {
    {"quenta", 2},  {"QNT", 2},  {"brisko", 3},  {"BSK", 3},  {"fennox", 4},  {"FNX", 4},
    {"norvel", 6},  {"NVL", 6},  {"dovrel", 7},  {"DVL", 7},  {"harlin", 8},  {"HRL", 8},
    {"pellon", 11}, {"eldia", 12}, {"haldia", 13}, {"salmar", 14}, {"marlon", 15}, {"quinsec", 16},
};

// A request member read as text: numbers and booleans give their text form, a missing member "".
bool textMember(const Json::Value &request, const char *key, std::string &out)
{
    const Json::Value &v = wrapper_json::member(request, key);
    if (v.isNull())
        out.clear();
    else if (v.isString() || v.isNumeric() || v.isBool())
        out = v.asString();
    else
        return false;
    return true;
}

bool unsignedMember(const Json::Value &request, const char *key, uint64_t &out)
{
    const Json::Value &v = wrapper_json::member(request, key);
    if (v.isNull())
        out = 0;
    else if (v.isUInt64())
        out = v.asUInt64();
    else if (v.isBool())
        out = v.asBool() ? 1 : 0;
    else
        return false;
    return true;
}

// The texts stay NUL-terminated within their fields: the library reads them as C texts.
template <size_t N>
void putText(char (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

const char *networkMode(uint32_t mode)
{
    switch (mode) {
    case 0:
        return "dhcp";
    case 1:
        return "pppoe";
    case 2:
        return "static";
    default:
        return "unknown";
    }
}

}  // namespace

int own_search_oem_number(const std::string &name)
{
    for (const oemName &o : kOemNames)
        if (name == o.name)
            return o.number;
    return 0;
}

bool own_search_read_request(const char *json, own_search_request &out)
{
    Json::Value request;
    if (!json || !wrapper_json::parse(json, std::strlen(json), request) || !request.isObject())
        return false;
    std::string oem;
    uint64_t timeout = 0;
    if (!textMember(request, "oem type", oem) || !textMember(request, "start ip", out.start_ip) ||
        !textMember(request, "stop ip", out.stop_ip) ||
        !unsignedMember(request, "recv timeout millisecond", timeout))
        return false;
    out.oem = own_search_oem_number(oem);
    out.timeout_ms = uint16_t(timeout);
    return true;
}

void own_search_fill_normal(const own_search_request &request, void *context, ZQNET_SEARCH_PARAM &param)
{
    std::memset(&param, 0, sizeof param);
    param.callback = own_search_result;
    param.context = context;
    param.oemType = uint8_t(request.oem);
    param.receiveTimeoutMs = request.timeout_ms;
}

void own_search_fill_point_to_point(const own_search_request &request, void *context,
                                    ZQNET_SEARCH_P2P_PARAM &param)
{
    std::memset(&param, 0, sizeof param);
    param.callback = own_search_result;
    param.context = context;
    param.oemType = uint8_t(request.oem);
    putText(param.startIp, request.start_ip);
    putText(param.stopIp, request.stop_ip);
    param.receiveTimeoutMs = request.timeout_ms;
}

int own_search_device_start(const char *request, sdkwrapper_search_callback callback, void *user,
                            const wrapper_log_fn &sink)
{
    own_search_request r;
    if (!own_search_read_request(request, r)) {
        device_log_entry(sink, "[:] call <searh_device> error:zq_parse_json_error\n");
        return SDKWRAPPER_BAD_JSON;
    }
    auto *context = new searchContext{callback, user, r.oem};
    int started;
    if (!r.start_ip.empty() && !r.stop_ip.empty()) {
        ZQNET_SEARCH_P2P_PARAM param;
        own_search_fill_point_to_point(r, context, param);
        started = ZQNetSearchDevPoint2Point(&param);
        device_log_entry(sink, started ? "[:] call <searh_device udp_point_to_point> result:success\n"
                                       : "[:] call <searh_device udp_point_to_point> result:fail\n");
    } else {
        ZQNET_SEARCH_PARAM param;
        own_search_fill_normal(r, context, param);
        started = ZQNetSearchDev(&param);
        device_log_entry(sink, started ? "[:] call <searh_device normal> result:success\n"
                                       : "[:] call <searh_device normal> result:fail\n");
    }
    // A search the library did not take never ends through the callback, which would free its context.
    if (!started) {
        delete context;
        return SDKWRAPPER_FAILED;
    }
    return SDKWRAPPER_OK;
}

int own_search_result(const ZQNET_SEARCH_RESULT *result, void *context)
{
    auto *search = static_cast<searchContext *>(context);
    if (!search)
        return 1;
    if (result) {
        if (search->callback) {
            const std::string json = wrapper_json::styled(own_search_result_json(*result, search->oem));
            search->callback(json.c_str(), search->user);
        }
        return 1;
    }
    // The end of the search frees the context even when nobody listens to it.
    if (search->callback)
        search->callback(nullptr, search->user);
    delete search;
    return 1;
}

Json::Value own_search_result_json(const ZQNET_SEARCH_RESULT &r, int oem)
{
    Json::Value v(Json::objectValue);
    v["ip"] = wrapper_field_text(r.ip);
    v["host name"] = wrapper_field_text(r.hostName);
    v["netmask"] = wrapper_field_text(r.netmask);
    v["gateway"] = wrapper_field_text(r.gateway);
    v["dns1"] = wrapper_field_text(r.dns1);
    v["dns2"] = wrapper_field_text(r.dns2);
    v["media port"] = Json::UInt(r.mediaPort);
    v["web port"] = Json::UInt(r.webPort);
    v["network mode"] = networkMode(r.networkMode);
    v["device type"] = wrapper_field_text(r.deviceType);
    v["device type ull"] = Json::UInt64(r.deviceTypeUll);
    v["device version"] = wrapper_field_text(r.deviceVersion);
    v["device id"] = Json::UInt(r.deviceId);
    v["device name"] = wrapper_field_text(r.deviceName);
    v["mac addr"] = wrapper_field_text(r.macAddr);
    v["channel number"] = Json::UInt(r.channelNumber);
    v["version"] = Json::Int(r.version);
    v["net interface"] = Json::Int(r.netInterface);
    v["p2p id"] = wrapper_field_text(r.p2pId);
    v["manufacture"] = wrapper_field_text(r.manufacture);
    v["rtsp port"] = Json::Int(r.rtspPort);
    v["analogy channel number"] = Json::Int(r.analogChannelNumber);

    const ZQNET_TIME &t = r.systemTime;
    // A five-digit year would not fit the 19-character form; such a time is left out like an implausible one.
    if (t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour <= 23 &&
        t.minute <= 59 && t.second <= 59) {
        char time[32];
        std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        v["system time"] = time;
    }

    v["is first login"] = Json::Int(r.isFirstLogin);
    if (oem == kOemWithPins) {
        v["input pin count"] = Json::Int(r.inputPinCount);
        v["output pin count"] = Json::Int(r.outputPinCount);
        v["support two way talk"] = Json::Int(r.supportTwoWayTalk);
    }
    v["http_api_version"] = wrapper_field_text(r.httpApiVersion);
    v["https_port"] = Json::UInt(r.httpsPort);
    v["support_http_api_config_net"] = Json::Int(r.supportHttpApiConfigNet);
    v["sys_channel_num"] = Json::UInt(r.sysChannelNum);
    v["serialnum"] = wrapper_field_text(r.serialNum);
    if (r.ipv6[0] != 0) {
        char address[40];
        char *p = address;
        for (size_t i = 0; i < sizeof r.ipv6; i += 2)
            p += std::snprintf(p, size_t(address + sizeof address - p), i ? ":%02x%02x" : "%02x%02x", r.ipv6[i],
                               r.ipv6[i + 1]);
        v["ipv6"] = address;
    }
    return v;
}
