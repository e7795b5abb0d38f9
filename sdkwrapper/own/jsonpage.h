#pragma once

#include "cparambase.h"

#include <string>

// The page of parameter id 429: hands the request's data text unchanged to the device as a JSON parameter query
// and answers with exactly the bytes the device answered. The network library delivers that answer before its
// query returns, or never; with no answer the page answers "err".
class JsonPage : public CParamBase
{
public:
    static constexpr int32_t kId = 429;

    // A page of another id that queries its device the same way.
    explicit JsonPage(int32_t message = kId) : m_message(message) {}

    std::string getParamByData(const std::string &data) override;

private:
    const int32_t m_message;
    static int json_page_query_answer(const char *answer, int length, void *page);

    // Written by the answer callback during the query; the registry runs one request at a time on the page.
    std::string m_answer;
};
