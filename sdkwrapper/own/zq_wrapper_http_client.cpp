#include "zq_wrapper_http_client.h"

#include "wrapper_json.h"

#include <cstring>

zq_wrapper_http_client::zq_wrapper_http_client()
    : handle_session(nullptr, kind_http_client, "zq_wrapper_http_client", ZQNetStopHttpClient)
{
    set_log_address(std::string());
}

void *own_start_http_client(const sdkwrapper_http_client_request *request)
{
    if (!request)
        return nullptr;
    auto *session = new zq_wrapper_http_client;
    return finish_make(session, session->start(*request));
}

int zq_wrapper_http_client::start(const sdkwrapper_http_client_request &request)
{
    begin_start();
    Json::Value root;
    const bool parsed = wrapper_json::parseObject(request.json, root);
    wrapper_json::reader r(root);
    const std::string url = r.text("url");
    const bool hasPostData = r.has("post_data");
    const std::string postData = r.text("post_data");
    const bool get = r.text("http_method") == "get";
    // A request names where it goes: without a URL there is nothing to send.
    if (!parsed || !r.ok() || url.empty()) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    m_callback = request.answerCallback;
    m_user = request.user;

    ZQNET_HTTP_CLIENT_REQUEST block;
    std::memset(&block, 0, sizeof block);
    block.url = url.c_str();
    block.postData = hasPostData ? postData.c_str() : nullptr;
    block.method = get ? 0 : 1;
    block.answerCallback = answerCallback;
    block.userValue = this;
    return open([&] { return ZQNetStartHttpClient(&block); }) ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int zq_wrapper_http_client::answerCallback(const ZQNET_HTTP_ANSWER *answer, int, int length, int state)
{
    auto *self = answer ? static_cast<zq_wrapper_http_client *>(answer->userValue) : nullptr;
    if (!self || !answer->data)
        return 0;
    const int size = length > 0 ? length : 0;
    self->report_call([&] {
        if (self->m_callback)
            self->m_callback(answer->data, size, answer->httpStatus, state, self->m_user);
    });
    return 0;
}
