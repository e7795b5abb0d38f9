#pragma once

#include <json/json.h>

class wrapper_device;

// Remote tests of a device's e-mail, FTP and DDNS settings. The tests themselves come with the parameter
// classes; until then none starts.
class CParamRemoteTest
{
public:
    explicit CParamRemoteTest(wrapper_device *device) : m_device(device) {}

    // Above 0 when the test was started; its progress and result come through the device's remote test
    // callback.
    int startRemoteTest(int testType, const Json::Value &request);

private:
    wrapper_device *m_device;
};
