#include "zqdevsession.h"

#include "httpobj.h"

httpObj *zqdevsession::ensureHttp(DeviceIteminfo &device)
{
    if (!device.m_httpObj)
        device.m_httpObj = new httpObj(&device, &device);
    return device.m_httpObj;
}

bool zqdevsession::sendApi(DeviceIteminfo &device, const QString &path, const QJsonObject &body, int command,
                           int timeoutSeconds)
{
    return ensureHttp(device)->sendJsonRequest(path, body, command, timeoutSeconds, true);
}
