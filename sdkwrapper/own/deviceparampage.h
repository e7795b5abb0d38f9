#pragma once

#include "cparambase.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

// The page of parameter id 502, the device's general parameters (its name among them). A query hands the data
// text to the device and answers with the device's bytes; a set sends the parameter text and waits a bounded
// time for the device's word, so that no answer reads as a failure, never as a success.
class DeviceParamPage : public CParamBase
{
public:
    static constexpr int32_t kId = 502;
    static constexpr int kSetWaitMs = 10000;

    std::string getParamByData(const std::string &data) override;
    int setParam(const std::string &param) override;

private:
    static int queryAnswered(const char *answer, int length, void *page);
    static int setAnswered(const char *answer, int length, void *page);

    // Written by the answer callbacks; the registry runs one request at a time on the page.
    std::mutex m_lock;
    std::condition_variable m_answered;
    bool m_hasAnswer = false;
    std::string m_answer;
};
