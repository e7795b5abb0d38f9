#pragma once

#include "httpanalysisbaseobj.h"

#include <QByteArray>

// Raw transfers: a GET of a whole URL and an upload of bytes; reports success and the answer body only.
class zqhttp : public httpAnalysisBaseObj
{
    Q_OBJECT
public:
    using httpAnalysisBaseObj::httpAnalysisBaseObj;

    void setUserInfo(const QString &user, const QString &password);
    void getRequest(const QString &url, int cmdId, bool parallel);
    void uploadRequest(const QString &path, const QByteArray &data, int cmdId, bool parallel);

    void analysisReply(HttpReplyData reply) override;

signals:
    void httpRespSig(int ok);
    void httpRespWithDataSig(int ok, QByteArray text);
};
