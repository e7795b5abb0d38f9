#pragma once

#include "jsonpage.h"
#include "jsonsetwait.h"

#include <cstdint>
#include <string>

// The page of parameter id 715: a channel's floodlight, red and blue light and siren. A query asks the device
// for the channel's state ({"channel": n}); a set hands it the state to take ({"channel": n, "param": state})
// and waits a bounded time for its word, so that no answer reads as a failure, never as a success.
class LightParamPage : public JsonPage
{
public:
    static constexpr int32_t kId = 715;
    static constexpr int kSetWaitMs = 10000;

    LightParamPage() : JsonPage(kId) {}

    std::string getChParam(int channel) override;
    int setChParam(int channel, const std::string &param) override;

private:
    JsonSetWait m_set;
};
