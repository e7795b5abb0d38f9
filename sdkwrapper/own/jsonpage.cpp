#include "jsonpage.h"

#include "wrapper_device.h"
#include "wrapper_json.h"

#include <limits>

std::string JsonPage::getParamByData(const std::string &data)
{
    m_answer = kNotServed;
    Json::Value parsed;
    wrapper_device *dev = device();
    if (!dev || data.empty() || data.size() > size_t(std::numeric_limits<int32_t>::max()) ||
        !wrapper_json::parse(data, parsed))
        return m_answer;
    ZQNET_PARAM_JSON_REQUEST request = {};
    request.message = m_message;
    request.data = data.data();
    request.length = int32_t(data.size());
    request.answerCallback = json_page_query_answer;
    request.userValue = this;
    ZQNetQueryParamJson(dev->connection(), &request);
    return m_answer;
}

int JsonPage::json_page_query_answer(const char *answer, int length, void *page)
{
    auto *self = static_cast<JsonPage *>(page);
    if (!self)
        return 0;
    if (!answer || length < 0)
        length = 0;
    self->m_answer.assign(answer ? answer : "", size_t(length));
    return 0;
}
