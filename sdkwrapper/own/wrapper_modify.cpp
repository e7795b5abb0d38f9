#include "wrapper_json.h"
#include "wrapper_log.h"
#include "wrapper_own.h"
#include "zqnet.h"

#include <cstring>

namespace {

const uint8_t kFixedCells[16] = {0x31, 0x32, 0, 0, 0x31, 0x34, 0, 0, 0x31, 0x36, 0, 0, 0x31, 0x38, 0, 0};

// Four decimal numbers of at most 255 separated by single dots, and nothing else; otherwise the field stays 0.
void putAddress(const std::string &text, uint8_t *field)
{
    uint8_t parts[4] = {};
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return;
            ++pos;
        }
        int value = 0, digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            value = value * 10 + (text[pos++] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return;
        parts[i] = uint8_t(value);
    }
    if (pos == text.size())
        std::memcpy(field, parts, 4);
}

// Texts keep a terminating NUL within their field; one that would not is refused rather than cut, since a cut
// user, password or MAC address names something else.
bool putText(const std::string &text, char *field, size_t width)
{
    if (text.size() >= width)
        return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

int own_modify_device(const char *json)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        device_log("[:] call <modify_device> error:zq_parse_json_error\n");
        return -3;
    }
    wrapper_json::reader r(root);
    ZQNET_NEW_DEV_INFO request;
    std::memset(&request, 0, sizeof request);
    std::memcpy(request.fixed, kFixedCells, sizeof kFixedCells);
    const bool textsFit = putText(r.text("user"), request.user, sizeof request.user) &&
                          putText(r.text("password"), request.password, sizeof request.password) &&
                          putText(r.text("mac addr"), request.macAddr, sizeof request.macAddr);
    putAddress(r.text("original ip"), request.originalIp);
    putAddress(r.text("change ip"), request.changeIp);
    putAddress(r.text("netmask"), request.netmask);
    putAddress(r.text("gateway"), request.gateway);
    putAddress(r.text("dns1"), request.dns1);
    putAddress(r.text("dns2"), request.dns2);
    request.deviceTypeUll = r.unsignedInteger("device type ull");
    request.mediaPort = int32_t(r.integer("media port"));
    request.webPort = int32_t(r.integer("web port"));
    const std::string mode = r.text("network mode");
    request.networkMode = mode == "pppoe" ? 1 : mode == "static" ? 2 : 0;
    request.one = 1;
    request.pointToPoint = r.boolean("point to point") ? 1 : 0;
    if (!r.ok()) {
        device_log("[:] call <modify_device> error:zq_parse_json_error\n");
        return -3;
    }
    const bool ok = textsFit && ZQNetSetNewDevInfoEx(&request) != 0;
    std::memset(request.password, 0, sizeof request.password);
    device_log("[:] call <modify_device> result:%s\n", ok ? "success" : "fail");
    return ok ? 0 : -1;
}
