#pragma once

#include "zqnet.h"

#include <json/json.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

// A JSON parameter set that waits a bounded time for the device's word, for the pages whose callers need the
// outcome at once. No answer reads as a failure, never as a success. One set at a time per object.
class JsonSetWait
{
public:
    // CParamBase's set_done on "success", set_no_right on "no_right" or "no_permission", set_failed otherwise.
    int run(ZQNET_HANDLE connection, int32_t message, const std::string &text, int waitMs);

    // A non-empty text of a size the library can carry that parses to a JSON object.
    static bool usableObject(const std::string &text, Json::Value &parsed);

private:
    static int answered(const char *answer, int length, void *self);

    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_hasAnswer = false;
    std::string m_answer;
};
