#include "lightparampage.h"

#include "wrapper_device.h"
#include "wrapper_json.h"

#include <chrono>
#include <limits>

namespace {
bool usableObject(const std::string &text, Json::Value &parsed)
{
    return !text.empty() && text.size() <= size_t(std::numeric_limits<int32_t>::max()) &&
           wrapper_json::parse(text, parsed) && parsed.isObject();
}
}  // namespace

std::string LightParamPage::getChParam(int channel)
{
    Json::Value q;
    q["channel"] = channel;
    const std::string answer = getParamByData(wrapper_json::compact(q));
    Json::Value parsed;
    // Only an object goes up; anything else reads as no state.
    return usableObject(answer, parsed) ? answer : std::string(kNotServed);
}

int LightParamPage::setChParam(int channel, const std::string &param)
{
    Json::Value state;
    wrapper_device *dev = device();
    if (!dev || !usableObject(param, state))
        return set_failed;
    Json::Value body;
    body["channel"] = channel;
    body["param"] = state;
    const std::string text = wrapper_json::compact(body);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_hasAnswer = false;
        m_setAnswer.clear();
    }
    ZQNET_SET_PARAM_JSON_REQUEST request = {};
    request.message = kId;
    request.data = text.data();
    request.length = int32_t(text.size());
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
    // A late answer must not reach the page's next request.
    ZQNetAsyncStopQueryParamJson(connection, &request);
    Json::Value word;
    if (!usableObject(answer, word))
        return set_failed;
    const Json::Value result = word.get("result", "");
    if (result.isString() && result.asString() == "success")
        return set_done;
    return result.isString() && (result.asString() == "no_right" || result.asString() == "no_permission")
               ? set_no_right
               : set_failed;
}

int LightParamPage::setAnswered(const char *answer, int length, void *page)
{
    auto *self = static_cast<LightParamPage *>(page);
    if (!self)
        return 0;
    std::lock_guard<std::mutex> guard(self->m_lock);
    self->m_setAnswer.assign(answer ? answer : "", answer && length > 0 ? size_t(length) : 0);
    self->m_hasAnswer = true;
    self->m_setDone.notify_all();
    return 0;
}
