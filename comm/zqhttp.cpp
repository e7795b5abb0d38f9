#include "zqhttp.h"

#include "zqhttpobj.h"

#include <QNetworkReply>
#include <QNetworkRequest>

void zqhttp::setUserInfo(const QString &user, const QString &password)
{
    if (const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef())
        engine->setUserInfo(this, user, password);
}

void zqhttp::getRequest(const QString &url, int cmdId, bool parallel)
{
    const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
    if (!engine)
        return;
    zqhttpobj::RequestPtr r(new HttpRequestData);
    r->owner = this;
    r->path = url;
    r->cmdId = cmdId;
    r->parallel = parallel;
    engine->getRequest(r);
}

void zqhttp::uploadRequest(const QString &path, const QByteArray &data, int cmdId, bool parallel)
{
    const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
    if (!engine)
        return;
    zqhttpobj::RequestPtr r(new HttpRequestData);
    r->owner = this;
    r->headers[int(QNetworkRequest::ContentTypeHeader)] = QByteArrayLiteral("application/octet-stream");
    r->path = path;
    r->body = data;
    r->cmdId = cmdId;
    r->parallel = parallel;
    engine->postRequest(r);
}

void zqhttp::analysisReply(HttpReplyData reply)
{
    // A time-out has no reply of its own; it counts as the operation-cancelled failure it ends in.
    const int networkError = reply.status == HttpReplyData::TimedOut ? int(QNetworkReply::OperationCanceledError)
                                                                     : reply.networkError;
    const int ok = networkError == 0 ? 1 : 0;
    emit httpRespSig(ok);
    emit httpRespWithDataSig(ok, reply.text);
}
