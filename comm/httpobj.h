#pragma once

#include "httpanalysisbaseobj.h"

#include <QByteArray>
#include <QJsonObject>

class DeviceIteminfo;

// The request object through which the client talks to one device's JSON API; answers come back as signals.
class httpObj : public httpAnalysisBaseObj
{
    Q_OBJECT
public:
    enum Result { ResultOk = 0, ResultFailed = 1, ResultTimeOut = 2 };

    httpObj(QObject *parent, DeviceIteminfo *device);
    ~httpObj() override;

    bool sendJsonRequest(const QString &path, const QJsonObject &body, int cmdId, int timeoutSec, bool parallel);
    void sendJsonRequestWithParam(const QString &path, const QJsonObject &body, int cmdId, const QJsonObject &param,
                                  int timeoutSec, bool parallel);
    bool sendRawJsonRequest(const QString &path, const QByteArray &body, int cmdId, int timeoutSec, bool parallel);
    void sendUpgradeRequest(const QString &path, const QByteArray &data, const QString &upgradeToken, int cmdId,
                            int timeoutSec, bool parallel);
    void sendBearerRequest(const QString &token, const QString &path, int cmdId, int timeoutSec, bool parallel);
    void sendFormRequest(const QByteArray &body, const QString &path, int cmdId, int timeoutSec, bool parallel);
    void sendMultipartRequest(const QByteArray &data, const QString &token, const QString &path, int cmdId,
                              int timeoutSec, bool parallel);
    void cancelRequest(int cmdId);

    void analysisReply(HttpReplyData reply) override;

signals:
    void HttpResp(int cmdId, QJsonObject answer, int result, QByteArray body);
    void httpRespWithParam(int cmdId, QJsonObject answer, int result, QJsonObject param);
    void SendLoginOutSig();
    void httpReplyFileSig(int cmdId, QByteArray body);  // the body as received

private:
    bool syncHostInfo();
    bool submit(HttpRequestData *request, bool get, bool withDevice);
    HttpRequestData *makeRequest(const QString &path, const QVariant &body, int cmdId, int timeoutSec,
                                 bool parallel) const;
    void addLoginHeaders(HttpRequestData &request) const;
    bool gzipAccepted() const;

    DeviceIteminfo *m_device;
};
