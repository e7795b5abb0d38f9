#include "wrapper_param.h"

#include "cparambase.h"
#include "cparammap.h"
#include "sdkwrapper.h"
#include "wrapper_device.h"
#include "wrapper_json.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

// Request forms of "type".
constexpr int kChannelLast = 254;
constexpr int kExFirst = 300;
constexpr int kExLast = 554;
constexpr int kByData = 900;
constexpr int kParam = 1000;
constexpr int kTempParam = 1100;
constexpr int kDefaultParam = 1200;
constexpr int kParamEx = 1300;
constexpr int kSetParamEx = 800;
constexpr int kSetParamEx2 = 801;
constexpr int kSetParam = 2000;

struct request
{
    int64_t message = 0;
    int64_t type = 0;
    std::string data;
};

// False when the text is no JSON object or a member is not of its type.
bool readRequest(const char *json, request &out)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root))
        return false;
    wrapper_json::reader r(root);
    out.message = r.integer("message");
    out.type = r.integer("type");
    out.data = r.text("data");
    return r.ok();
}

// Reads the request and runs f on the page it names: 0, -3 for a bad request, -11 when no page serves it.
int onPage(wrapper_device &device, const char *json, const std::function<void(CParamBase &, const request &)> &f)
{
    initParamMap();
    request q;
    if (!readRequest(json, q))
        return SDKWRAPPER_BAD_JSON;
    const bool isId =
        q.message >= std::numeric_limits<int32_t>::min() && q.message <= std::numeric_limits<int32_t>::max();
    if (!isId || !CParamMap::instance().run(int32_t(q.message), device, [&](CParamBase &page) { f(page, q); }))
        return SDKWRAPPER_NO_PARAM_PAGE;
    return SDKWRAPPER_OK;
}

// A per-channel form names a channel of the device, whose tables the page indexes by it.
bool isChannelOf(int64_t type, const wrapper_device &device)
{
    return type >= 0 && type <= kChannelLast && type < device.channel_count();
}

}  // namespace

int own_query_param(wrapper_device &device, const char *json, char *buffer, int size)
{
    std::string answer = CParamBase::kNotServed;
    const int found = onPage(device, json, [&](CParamBase &page, const request &q) {
        const int type = int(q.type);
        if (q.type >= 0 && q.type <= kChannelLast) {
            if (isChannelOf(q.type, device))
                answer = page.getChParam(type);
        } else if (q.type >= kExFirst && q.type <= kExLast) {
            answer = page.getChParamEx(type);
        } else if (q.type == kByData) {
            answer = page.getParamByData(q.data);
        } else if (q.type == kParam || q.type == kDefaultParam) {
            answer = page.getParam(q.type == kDefaultParam);
        } else if (q.type == kTempParam) {
            answer = page.getTempParam();
        } else if (q.type == kParamEx) {
            answer = page.getParamEx();
        }
    });
    if (found != SDKWRAPPER_OK)
        return found;
    if (answer == CParamBase::kNotServed)
        return SDKWRAPPER_FAILED;
    if (answer == CParamBase::kNoRight)
        return SDKWRAPPER_NO_RIGHT;
    return wrapper_json::copy_answer(answer, buffer, size);
}

int own_set_param(wrapper_device &device, const char *json, const char *param)
{
    const std::string text = param ? param : "";
    int result = CParamBase::set_failed;
    const int found = onPage(device, json, [&](CParamBase &page, const request &q) {
        if (q.type == kSetParam)
            result = page.setParam(text);
        else if (q.type == kSetParamEx)
            result = page.setParamEx(text);
        else if (q.type == kSetParamEx2)
            result = page.setParamEx2(text);
        else if (isChannelOf(q.type, device))
            result = page.setChParam(int(q.type), text);
    });
    if (found != SDKWRAPPER_OK)
        return found;
    if (result == CParamBase::set_done)
        return SDKWRAPPER_OK;
    return result == CParamBase::set_no_right ? SDKWRAPPER_NO_RIGHT : SDKWRAPPER_FAILED;
}
