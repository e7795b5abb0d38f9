#include "httparam.h"

#include "zqhttpobj.h"

namespace {

constexpr int kCmdsEchoBody[] = {88, 98, 132, 192};

}  // namespace

bool Httparam::send(const QString &path, const QJsonObject &body, const void *record, const QString &user,
                    const QString &password, int cmdId, bool parallel)
{
    if (path.isEmpty() || !record)
        return false;
    const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
    if (!engine)
        return false;
    zqhttpobj::RequestPtr r(new HttpRequestData);
    r->owner = this;
    r->param = qulonglong(quintptr(record));
    r->cmdId = cmdId;
    r->body = body;
    r->timeoutSec = kTimeoutSec;
    r->path = path;
    r->parallel = parallel;
    // One object speaks for many devices at once: the credentials travel with the request, so that one
    // device's password never answers another device's challenge.
    r->user = user;
    r->password = password;
    return engine->postRequest(r);
}

void Httparam::cancelRequest()
{
    if (const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef())
        engine->cancelRequest(this, -1);
}

void Httparam::analysisReply(HttpReplyData reply)
{
    void *record = reinterpret_cast<void *>(quintptr(reply.param.toULongLong()));
    if (reply.status == HttpReplyData::TimedOut) {
        emit HttpResp(reply.path, ResultTimeOut, record, reply.cmdId, QJsonObject());
        return;
    }
    QJsonObject answer = reply.json;
    const bool good = reply.status == HttpReplyData::Ok &&
                      answer.value(QStringLiteral("result")).toString() == QLatin1String("success");
    for (int c : kCmdsEchoBody)
        if (c == reply.cmdId)
            answer.insert(QStringLiteral("vmssendobj"), reply.body.toJsonObject());
    emit HttpResp(reply.path, good ? ResultOk : ResultFailed, record, reply.cmdId, answer);
}
