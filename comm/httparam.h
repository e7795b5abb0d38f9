#pragma once

#include "httpanalysisbaseobj.h"

#include <QJsonObject>

// Sends JSON requests to whole URLs for device records that need not be logged in (found devices, devices
// behind a switch, device objects); each answer carries back the record it was sent for.
class Httparam : public httpAnalysisBaseObj
{
    Q_OBJECT
public:
    enum Result { ResultOk = 0, ResultFailed = 1, ResultTimeOut = 2 };
    static constexpr int kTimeoutSec = 15;

    using httpAnalysisBaseObj::httpAnalysisBaseObj;

    // Any record with the text members user and password: a device object, a device behind a switch, a
    // found device.
    template <class Record>
    bool sendRequest(const QString &path, const QJsonObject &body, Record *record, int cmdId, bool parallel)
    {
        return record && send(path, body, record, record->user, record->password, cmdId, parallel);
    }
    void cancelRequest();

    void analysisReply(HttpReplyData reply) override;

signals:
    void HttpResp(QString path, int result, void *record, int cmdId, QJsonObject answer);

private:
    bool send(const QString &path, const QJsonObject &body, const void *record, const QString &user,
              const QString &password, int cmdId, bool parallel);
};
