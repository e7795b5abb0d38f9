#include "capture_from_device.h"

#include "base_instance.h"
#include "wrapper_device.h"
#include "wrapper_json.h"
#include "wrapper_log.h"
#include "zqnet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Meaning of the network library's.
constexpr int32_t kCaptureKind = 8;

}  // namespace

int capture_from_device::operator()(wrapper_device &device, const char *json) const
{
    const std::string &name = device.log_address();
    Json::Value root;
    wrapper_json::reader r(root);
    const bool parsed = wrapper_json::parseObject(json, root);
    const uint64_t channel = parsed ? r.unsignedInteger("channel") : 0;
    const std::string picture = parsed ? r.text("picture name") : std::string();
    if (!parsed || !r.ok() || channel > std::numeric_limits<uint32_t>::max()) {
        device_log("[%s] call <capture_from_device> error:zq_parse_json_error\n", name.c_str());
        return SDKWRAPPER_BAD_JSON;
    }
    const ZQNET_HANDLE connection = device.connection();
    if (!connection) {
        device_log("[%s ch:%u] call <capture_from_device> error:zq_need_login_first\n", name.c_str(),
                   unsigned(channel));
        return base_instance::result_need_login;
    }
    // Only the device's own channels are asked for.
    if (channel >= uint64_t(std::max(device.channel_count(), 0))) {
        device_log("[%s ch:%u] call <capture_from_device> result:fail\n", name.c_str(), unsigned(channel));
        return SDKWRAPPER_FAILED;
    }
    ZQNET_CAPTURE_REQUEST request;
    std::memset(&request, 0, sizeof request);
    request.channel = uint32_t(channel);
    // A longer name is cut so that the field keeps its terminating NUL.
    std::memcpy(request.pictureName, picture.data(), std::min(picture.size(), sizeof request.pictureName - 1));
    request.eight = kCaptureKind;
    return ZQNetCapture(connection, &request) ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int own_capture_from_device(wrapper_device &device, const char *json) { return capture_from_device()(device, json); }
