#include "lightparampage.h"

#include "wrapper_device.h"
#include "wrapper_json.h"

std::string LightParamPage::getChParam(int channel)
{
    Json::Value q;
    q["channel"] = channel;
    const std::string answer = getParamByData(wrapper_json::compact(q));
    Json::Value parsed;
    // Only an object goes up; anything else reads as no state.
    return JsonSetWait::usableObject(answer, parsed) ? answer : std::string(kNotServed);
}

int LightParamPage::setChParam(int channel, const std::string &param)
{
    Json::Value state;
    wrapper_device *dev = device();
    if (!dev || !JsonSetWait::usableObject(param, state))
        return set_failed;
    Json::Value body;
    body["channel"] = channel;
    body["param"] = state;
    return m_set.run(dev->connection(), kId, wrapper_json::compact(body), kSetWaitMs);
}
