#include "httpobj.h"

#include "deviceiteminfo.h"
#include "zqhttpobj.h"

#include <QNetworkRequest>

namespace {

// Commands whose answers the owners read in their own way.
constexpr int kCmdSwitchLogDownload = 162;
constexpr int kCmdsHttpOkIsGood[] = {311, 313, 316};
constexpr int kCmdsEchoBody[] = {88, 98, 132, 192};

template <size_t N>
bool oneOf(const int (&list)[N], int cmd)
{
    for (int c : list)
        if (c == cmd)
            return true;
    return false;
}

// The last value of a header named exactly so; empty when missing.
QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    QByteArray value;
    for (const auto &h : headers)
        if (h.first == name)
            value = h.second;
    return value;
}

}  // namespace

httpObj::httpObj(QObject *parent, DeviceIteminfo *device)
    : httpAnalysisBaseObj(parent)
    , m_device(device)
{
}

httpObj::~httpObj()
{
    if (const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef())
        engine->cancelRequest(this, -1);
}

bool httpObj::syncHostInfo()
{
    const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
    if (!engine || !m_device)
        return false;
    engine->setUserInfo(this, m_device->m_user, m_device->m_password);
    engine->setHostInfo(this, m_device->m_address, QString::number(m_device->m_webPort));
    engine->setLoginHeaders(this, m_device->m_token, m_device->m_cookie);
    engine->setWebProtocol(this, m_device->m_protocol);
    engine->setDeviceIdentity(this, m_device->m_name.isEmpty() ? m_device->m_address : m_device->m_name,
                              m_device->m_certificatePin);
    return true;
}

bool httpObj::submit(HttpRequestData *request, bool get, bool withDevice)
{
    zqhttpobj::RequestPtr shared(request);
    const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
    if (!engine)
        return false;
    if (withDevice)
        syncHostInfo();
    shared->owner = this;
    return get ? engine->getRequest(shared) : engine->postRequest(shared);
}

HttpRequestData *httpObj::makeRequest(const QString &path, const QVariant &body, int cmdId, int timeoutSec,
                                      bool parallel) const
{
    auto *r = new HttpRequestData;
    r->path = path;
    r->body = body;
    r->cmdId = cmdId;
    r->timeoutSec = timeoutSec;
    r->parallel = parallel;
    return r;
}

void httpObj::addLoginHeaders(HttpRequestData &r) const
{
    if (!m_device)
        return;
    r.headers[QByteArrayLiteral("X-csrftoken")] = m_device->m_token;
    r.headers[QByteArrayLiteral("Cookie")] = m_device->m_cookie;
}

bool httpObj::gzipAccepted() const
{
    return m_device && m_device->m_supportGzip;
}

bool httpObj::sendJsonRequest(const QString &path, const QJsonObject &body, int cmdId, int timeoutSec, bool parallel)
{
    HttpRequestData *r = makeRequest(path, body, cmdId, timeoutSec, parallel);
    r->gzip = gzipAccepted();
    return submit(r, false, true);
}

void httpObj::sendJsonRequestWithParam(const QString &path, const QJsonObject &body, int cmdId,
                                       const QJsonObject &param, int timeoutSec, bool parallel)
{
    HttpRequestData *r = makeRequest(path, body, cmdId, timeoutSec, parallel);
    r->param = param;
    r->gzip = gzipAccepted();
    submit(r, false, true);
}

bool httpObj::sendRawJsonRequest(const QString &path, const QByteArray &body, int cmdId, int timeoutSec, bool parallel)
{
    HttpRequestData *r = makeRequest(path, body, cmdId, timeoutSec, parallel);
    r->gzip = gzipAccepted();
    r->headers[int(QNetworkRequest::ContentTypeHeader)] = QByteArrayLiteral("application/json;charset=UTF-8");
    addLoginHeaders(*r);
    return submit(r, false, true);
}

void httpObj::sendUpgradeRequest(const QString &path, const QByteArray &data, const QString &upgradeToken, int cmdId,
                                 int timeoutSec, bool parallel)
{
    HttpRequestData *r = makeRequest(path, data, cmdId, timeoutSec, parallel);
    r->headers[int(QNetworkRequest::ContentTypeHeader)] = QByteArrayLiteral("application/json");
    r->headers[QByteArrayLiteral("X-Upgrade-Token")] = upgradeToken;
    addLoginHeaders(*r);
    submit(r, false, true);
}

void httpObj::sendBearerRequest(const QString &token, const QString &path, int cmdId, int timeoutSec, bool parallel)
{
    HttpRequestData *r = makeRequest(path, QVariant(), cmdId, timeoutSec, parallel);
    r->headers[QByteArrayLiteral("Authorization")] = QStringLiteral("Bearer %1").arg(token);
    submit(r, true, false);
}

void httpObj::sendFormRequest(const QByteArray &body, const QString &path, int cmdId, int timeoutSec, bool parallel)
{
    HttpRequestData *r = makeRequest(path, body, cmdId, timeoutSec, parallel);
    r->headers[int(QNetworkRequest::ContentTypeHeader)] = QByteArrayLiteral("application/x-www-form-urlencoded");
    r->headers[int(QNetworkRequest::ContentLengthHeader)] = body.size();
    submit(r, false, false);
}

void httpObj::sendMultipartRequest(const QByteArray &data, const QString &token, const QString &path, int cmdId,
                                   int timeoutSec, bool parallel)
{
    HttpRequestData *r = makeRequest(path, data, cmdId, timeoutSec, parallel);
    r->headers[int(QNetworkRequest::ContentTypeHeader)] = QByteArrayLiteral("multipart/form-data");
    r->headers[int(QNetworkRequest::ContentLengthHeader)] = data.size();
    r->headers[QByteArrayLiteral("Authorization")] = QStringLiteral("Bearer %1").arg(token);
    submit(r, false, false);
}

void httpObj::cancelRequest(int cmdId)
{
    if (const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef())
        engine->cancelRequest(this, cmdId);
}

void httpObj::analysisReply(HttpReplyData reply)
{
    const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
    // A certificate the user accepted stays with the device.
    if (engine && m_device) {
        const QByteArray pin = engine->certificatePin(this);
        if (!pin.isEmpty())
            m_device->m_certificatePin = pin;
    }
    const bool withParam = !reply.param.isNull();
    if (reply.status == HttpReplyData::TimedOut) {
        if (withParam)
            emit httpRespWithParam(reply.cmdId, reply.json, ResultTimeOut, reply.param.toJsonObject());
        else
            emit HttpResp(reply.cmdId, reply.json, ResultTimeOut, QByteArray());
        return;
    }
    if (reply.status == HttpReplyData::AuthAbandoned) {
        cancelRequest(-1);
        emit SendLoginOutSig();
        return;
    }
    const QByteArray contentType = headerValue(reply.headers, "Content-Type");
    const QByteArray downloadToken = headerValue(reply.headers, "x-download-token");
    QJsonObject answer = reply.json;
    if (!reply.certificateError.isEmpty())
        answer.insert(QStringLiteral("certificate error"), reply.certificateError);
    int result = ResultFailed;
    const int httpStatus = answer.value(QStringLiteral("htt_status")).toInt();
    if (reply.cmdId == kCmdSwitchLogDownload) {
        answer.insert(QStringLiteral("download text"), QString::fromUtf8(reply.text));
        result = ResultOk;
    } else if (oneOf(kCmdsHttpOkIsGood, reply.cmdId) && httpStatus == 200) {
        result = ResultOk;
    } else if (contentType.contains("json") && reply.status == HttpReplyData::Ok) {
        answer.insert(QStringLiteral("x-download-token"), QString::fromLatin1(downloadToken));
        result = ResultOk;
    } else if (httpStatus == 200 && !reply.raw.isEmpty()) {
        // A download is bytes: a charset conversion would corrupt it.
        emit httpReplyFileSig(reply.cmdId, reply.raw);
    }
    if (oneOf(kCmdsEchoBody, reply.cmdId))
        answer.insert(QStringLiteral("vmssendobj"), reply.body.toJsonObject());
    if (withParam)
        emit httpRespWithParam(reply.cmdId, answer, result, reply.param.toJsonObject());
    else
        emit HttpResp(reply.cmdId, answer, result, reply.raw);
}
