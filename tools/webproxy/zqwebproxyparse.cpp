#include "zqwebproxyparse.h"

#include "zqgunzip.h"

#include "zqwebproxyframe.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QList>

#include <zlib.h>

namespace zqwebproxyparse {

bool parseSettings(const QByteArray &line, settings &s, QString &why)
{
    if (line.size() > zqwebproxy::kMaxStartLine) {
        why = QStringLiteral("start line too long");
        return false;
    }
    const QJsonObject o = QJsonDocument::fromJson(line.trimmed()).object();
    const auto text = [&o](const char *key) {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isString() ? v.toString() : QString();
    };
    s.token = text("token").toLatin1();
    s.cloudUrl = QUrl(text("cloud_url"), QUrl::StrictMode);
    s.app = text("app");
    s.accountToken = text("account_token").toLatin1();
    s.caFile = text("ca_file");
    if (s.token.size() < kMinTokenSize) {
        why = QStringLiteral("no session token");
        return false;
    }
    if (!s.cloudUrl.isValid() || s.cloudUrl.scheme() != QLatin1String("https") || s.cloudUrl.host().isEmpty()) {
        why = QStringLiteral("no https cloud address");
        return false;
    }
    return true;
}

namespace {

httpRequest refusal(const char *reason)
{
    httpRequest r;
    r.state = httpRequest::Refused;
    r.status = 400;
    r.reason = reason;
    return r;
}

} // namespace

httpRequest readHttpRequest(const QByteArray &buffer)
{
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return buffer.size() > kMaxHeaderBytes ? refusal("header_too_large") : httpRequest();
    if (end > kMaxHeaderBytes)
        return refusal("header_too_large");
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1."))
        return refusal("not_http");
    const QByteArray tokenName = QByteArray(zqwebproxy::kTokenHeader).toLower();
    qint64 length = 0;
    bool lengthSeen = false;
    httpRequest r;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            // Two lengths could be read differently by another reader of the same bytes.
            if (!ok || length < 0 || length > kMaxBodyBytes || lengthSeen)
                return refusal("bad_length");
            lengthSeen = true;
        } else if (name == "transfer-encoding") {
            return refusal("chunked_not_taken");
        } else if (name == tokenName) {
            r.token = value;
        }
    }
    if (buffer.size() < end + 4 + length)
        return httpRequest();
    r.state = httpRequest::Complete;
    r.method = requestLine.at(0);
    r.target = requestLine.at(1);
    r.body = buffer.mid(end + 4, int(length));
    return r;
}

deviceRequest readDeviceRequest(const QByteArray &method, const QByteArray &target, const QByteArray &body)
{
    deviceRequest r;
    QByteArray pathBytes = target;
    const int query = pathBytes.indexOf('?');
    if (query >= 0)
        pathBytes.truncate(query);
    const QString path = QUrl::fromPercentEncoding(pathBytes);
    if (method != "POST" || !path.startsWith(QLatin1String("/API/")) || path.size() > kMaxPathLength
        || path.contains(QLatin1String(".."))) {
        r.status = 400;
        r.reason = "not_device_api";
        return r;
    }
    if (!body.trimmed().isEmpty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            r.status = 400;
            r.reason = "not_json";
            return r;
        }
        r.body = doc.object();
    }
    r.path = path;
    return r;
}

controlMessage readControlMessage(const QJsonObject &frame, const QByteArray &token)
{
    controlMessage m;
    m.head = frame.value(QStringLiteral("head")).toString().left(kMaxWordLength);
    if (!zqwebproxy::sameSecret(frame.value(QStringLiteral("token")).toString().toLatin1(), token)) {
        m.kind = controlMessage::WrongToken;
        return m;
    }
    const QJsonObject body = frame.value(QStringLiteral("body")).toObject();
    if (m.head == zqwebproxy::kUpdateDevInfoPtz) {
        const QJsonValue did = body.value(QStringLiteral("did"));
        if (did.isString() && !did.toString().isEmpty() && did.toString().size() <= kMaxDidLength) {
            m.kind = controlMessage::UpdateDevice;
            m.did = did.toString();
        } else {
            m.kind = controlMessage::BadParameter;
        }
    } else if (m.head == zqwebproxy::kCancelAllPtzApi) {
        m.kind = controlMessage::CancelAll;
    } else {
        m.kind = controlMessage::UnknownHead;
    }
    return m;
}

QJsonObject failed(const QString &reason)
{
    return {{QStringLiteral("result"), QStringLiteral("failed")}, {QStringLiteral("reason"), reason}};
}

cloudAnswer readCloudAnswer(const QByteArray &bytes)
{
    const auto broken = [](const char *reason) { return cloudAnswer{502, failed(QLatin1String(reason))}; };
    const QJsonObject envelope = QJsonDocument::fromJson(bytes).object();
    const QJsonValue ret = envelope.value(QStringLiteral("head")).toObject().value(QStringLiteral("ret"));
    if (!ret.isString())
        return broken("cloud_answer_broken");
    if (ret.toString() != QLatin1String("ok"))
        return {502, failed(QStringLiteral("cloud_") + ret.toString().left(kMaxWordLength))};
    const QJsonObject outer = envelope.value(QStringLiteral("body")).toObject();
    const QJsonValue packed = outer.value(QStringLiteral("gzip_body"));
    QJsonObject answer;
    if (packed.isString()) {
        const auto decoded = QByteArray::fromBase64Encoding(packed.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        QByteArray plain;
        if (!decoded || !zqGunzip(*decoded, kMaxAnswerBytes, plain))
            return broken("device_answer_broken");
        answer = QJsonDocument::fromJson(plain).object();
    } else {
        answer = outer.value(QStringLiteral("body")).toObject();
    }
    if (answer.isEmpty())
        return broken("device_answer_broken");
    return {200, answer};
}


} // namespace zqwebproxyparse
