#pragma once

#include "jsonpage.h"
#include "jsonsetwait.h"

#include <cstdint>
#include <string>

// The page of parameter id 502, the device's general parameters (its name among them). A query goes as the JSON
// page's does; a set sends the parameter text and waits a bounded time for the device's word, so that no answer
// reads as a failure, never as a success.
class DeviceParamPage : public JsonPage
{
public:
    static constexpr int32_t kId = 502;
    static constexpr int kSetWaitMs = 10000;

    DeviceParamPage() : JsonPage(kId) {}

    int setParam(const std::string &param) override;

private:
    // The registry runs one request at a time on the page.
    JsonSetWait m_set;
};
