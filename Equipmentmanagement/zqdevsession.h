#pragma once

#include "deviceiteminfo.h"

#include <QPointer>

class zqdevthread;

// The session engine of the device objects: adapters, HTTP clients, the work thread and the channel table,
// which the device records cannot reach themselves. GUI thread.
class zqdevsession : public zqdevsessionengine
{
public:
    // The one engine, installed on the device objects at its first use.
    static zqdevsession *instance();

    // The thread that releases adapters; without one an adapter is released on the caller's thread.
    void setWorkThread(zqdevthread *thread);

    bool login(DeviceIteminfo &device, const QByteArray &loginJson) override;
    void logout(DeviceIteminfo &device) override;
    bool loginFacts(DeviceIteminfo &device, LoginFacts &facts) override;
    bool startFaceAlarmReport(DeviceIteminfo &device) override;
    bool storeNewChannels(DeviceIteminfo &device, const QList<zqchanneldata *> &channels) override;
    bool hasPlaySession(DeviceIteminfo &device) override;
    void resetConnection(DeviceIteminfo &device) override;
    void setCloudString(DeviceIteminfo &device, const QString &did) override;
    int sendAlarmParamJson(DeviceIteminfo &device, const char *data, uint length) override;
    void release(DeviceIteminfo &device) override;
    bool sendApi(DeviceIteminfo &device, const QString &path, const QJsonObject &body, int command,
                 int timeoutSeconds) override;
    void sendParamSet(DeviceIteminfo &device, const QString &request, const QString &data, int message) override;
    bool doubleAuthData(const QString &user, const QString &password, const QJsonObject &keyAnswer,
                        QJsonObject *data) override;

    // The device's HTTP client, made on first use with the device as owner and receiver of its answers.
    httpObj *ensureHttp(DeviceIteminfo &device);

private:
    void releaseAdapter(DeviceIteminfo &device);

    QPointer<zqdevthread> m_workThread;
};
