#pragma once

#include "deviceiteminfo.h"

// The session engine of the device objects: adapters, HTTP clients and the work thread, which the device
// records cannot reach themselves.
class zqdevsession : public zqdevsessionengine
{
public:
    // The one engine, installed on the device objects at its first use.
    static zqdevsession *instance();

    void login(DeviceIteminfo &device) override;
    void logout(DeviceIteminfo &device, bool resetLearned) override;
    void handleEvent(DeviceIteminfo &device, QEvent *event) override;
    void release(DeviceIteminfo &device) override;
    bool sendApi(DeviceIteminfo &device, const QString &path, const QJsonObject &body, int command,
                 int timeoutSeconds) override;

    // The device's HTTP client, made on first use with the device as owner and receiver of its answers.
    httpObj *ensureHttp(DeviceIteminfo &device);
};
