#include "jsonsetwait.h"

#include "cparambase.h"
#include "wrapper_json.h"

#include <chrono>
#include <limits>

bool JsonSetWait::usableObject(const std::string &text, Json::Value &parsed)
{
    return !text.empty() && text.size() <= size_t(std::numeric_limits<int32_t>::max()) &&
           wrapper_json::parse(text, parsed) && parsed.isObject();
}

int JsonSetWait::run(ZQNET_HANDLE connection, int32_t message, const std::string &text, int waitMs)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_hasAnswer = false;
        m_answer.clear();
    }
    ZQNET_SET_PARAM_JSON_REQUEST request = {};
    request.message = message;
    request.data = text.data();
    request.length = int32_t(text.size());
    request.answerCallback = answered;
    request.userValue = this;
    if (!ZQNetAsyncStartSetParamJson(connection, &request))
        return CParamBase::set_failed;
    std::string answer;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_hasAnswer; });
        answer = m_answer;
    }
    // Closes the answer's way in: a late answer never reaches the next request.
    ZQNetAsyncStopQueryParamJson(connection, &request);
    Json::Value word;
    if (!usableObject(answer, word))
        return CParamBase::set_failed;
    const Json::Value result = word.get("result", "");
    const std::string said = result.isString() ? result.asString() : std::string();
    if (said == "success")
        return CParamBase::set_done;
    return said == "no_right" || said == "no_permission" ? CParamBase::set_no_right : CParamBase::set_failed;
}

int JsonSetWait::answered(const char *answer, int length, void *self)
{
    auto *wait = static_cast<JsonSetWait *>(self);
    if (!wait)
        return 0;
    std::lock_guard<std::mutex> guard(wait->m_lock);
    wait->m_answer.assign(answer ? answer : "", answer && length > 0 ? size_t(length) : 0);
    wait->m_hasAnswer = true;
    wait->m_done.notify_all();
    return 0;
}
