#pragma once

#include "handle_session.h"

// One HTTP request carried by the network library to the request's "url"; every chunk of the answer goes to the
// caller's callback. Bound to no device object.
class zq_wrapper_http_client : public handle_session
{
public:
    zq_wrapper_http_client();

    int start(const sdkwrapper_http_client_request &request);

private:
    static int answerCallback(const ZQNET_HTTP_ANSWER *answer, int reserved, int length, int state);

    sdkwrapper_http_answer_callback m_callback = nullptr;
    void *m_user = nullptr;
};

// The session maker of zq_wrapper_http_client_start.
void *own_start_http_client(const sdkwrapper_http_client_request *request);
