#include "deviceparampage.h"

#include "wrapper_device.h"
#include "wrapper_json.h"

#include <chrono>
#include <limits>

namespace {
bool usable(const std::string &text, Json::Value &parsed)
{
    return !text.empty() && text.size() <= size_t(std::numeric_limits<int32_t>::max()) &&
           wrapper_json::parse(text, parsed) && parsed.isObject();
}
}  // namespace

int DeviceParamPage::setParam(const std::string &param)
{
    Json::Value parsed;
    wrapper_device *dev = device();
    if (!dev || !usable(param, parsed))
        return set_failed;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_hasAnswer = false;
        m_setAnswer.clear();
    }
    ZQNET_SET_PARAM_JSON_REQUEST request = {};
    request.message = kId;
    request.data = param.data();
    request.length = int32_t(param.size());
    request.answerCallback = setAnswered;
    request.userValue = this;
    const ZQNET_HANDLE connection = dev->connection();
    if (!ZQNetAsyncStartSetParamJson(connection, &request))
        return set_failed;
    std::string answer;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_setDone.wait_for(lock, std::chrono::milliseconds(kSetWaitMs), [this] { return m_hasAnswer; });
        answer = m_setAnswer;
    }
    // Closes the answer's way in: a late answer never reaches this page's next request.
    ZQNetAsyncStopQueryParamJson(connection, &request);
    Json::Value word;
    if (!usable(answer, word))
        return set_failed;
    const std::string result = word.get("result", "").isString() ? word.get("result", "").asString() : std::string();
    if (result == "success")
        return set_done;
    return result == "no_right" || result == "no_permission" ? set_no_right : set_failed;
}

int DeviceParamPage::setAnswered(const char *answer, int length, void *page)
{
    auto *self = static_cast<DeviceParamPage *>(page);
    if (!self)
        return 0;
    std::lock_guard<std::mutex> guard(self->m_lock);
    self->m_setAnswer.assign(answer ? answer : "", answer && length > 0 ? size_t(length) : 0);
    self->m_hasAnswer = true;
    self->m_setDone.notify_all();
    return 0;
}
