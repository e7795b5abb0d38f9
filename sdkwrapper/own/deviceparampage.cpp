#include "deviceparampage.h"

#include "wrapper_device.h"
#include "wrapper_json.h"

int DeviceParamPage::setParam(const std::string &param)
{
    Json::Value parsed;
    wrapper_device *dev = device();
    if (!dev || !JsonSetWait::usableObject(param, parsed))
        return set_failed;
    return m_set.run(dev->connection(), kId, param, kSetWaitMs);
}
