#include "zqcloudmanage.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUuid>

#include <zlib.h>

#include <memory>

namespace {

// A relayed answer is a device's small JSON answer in the cloud's envelope; anything larger is not one.
constexpr qint64 kMaxRelayedBytes = 1 << 20;

QJsonObject relayHead(const QString &ret)
{
    return QJsonObject{{QStringLiteral("ret"), ret}, {QStringLiteral("msg"), zqCloudPath::kDevNormal}};
}

// Inflates gzip data; empty when it is not gzip or would grow beyond the limit.
QByteArray gunzip(const QByteArray &data, int limit)
{
    if (data.isEmpty())
        return QByteArray();
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        out.append(chunk, int(sizeof chunk - stream.avail_out));
        if (out.size() > limit) {
            result = Z_MEM_ERROR;
            break;
        }
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            result = Z_DATA_ERROR; // truncated stream
            break;
        }
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace

QJsonObject zqcloudmanage::getGzipJsonObject(const QJsonObject &object, const QString &gzipKey,
                                             const QString &plainKey)
{
    const QJsonValue packed = object.value(gzipKey);
    if (packed.isUndefined() || packed.isNull())
        return object.value(plainKey).toObject();
    if (!packed.isString())
        return QJsonObject();
    const auto decoded = QByteArray::fromBase64Encoding(packed.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QJsonObject();
    return QJsonDocument::fromJson(gunzip(*decoded, kMaxInflatedBytes)).object();
}

int zqcloudmanage::SendDevNormalReq(const QString &path, const QJsonObject &body, const QString &did, int userValue,
                                    DevReplyCallback callback, QObject *receiver)
{
    Q_UNUSED(userValue)
    // The cloud relays only for a signed-in account, and only to a device it knows by id.
    if (path.isEmpty() || did.isEmpty() || !m_net || m_server.isEmpty() || !m_loggedIn) {
        qInfo() << "zqcloudmanage::SendDevNormalReq" << path << "not sent";
        return -1;
    }
    const QJsonObject request{{QStringLiteral("did"), did},
                              {QStringLiteral("msg_id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                              {QStringLiteral("url"), path},
                              {QStringLiteral("body"), body}};
    QNetworkRequest message(cloudServiceUrl(m_server, m_port.toInt(), zqCloudPath::kDevNormal));
    message.setSslConfiguration(cloudTlsConfiguration());
    message.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    message.setRawHeader("ZQ-App", m_appCode.toUtf8());
    message.setRawHeader("ZQ-Uid", m_uid.toUtf8());
    message.setRawHeader("ZQ-Token", m_token.toUtf8());
    message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_net->post(message, QJsonDocument(request).toJson(QJsonDocument::Compact));
    qInfo() << "zqcloudmanage::SendDevNormalReq" << path << did;

    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(kInteractiveTimeoutSeconds * 1000);
    const QPointer<QObject> guard(receiver);
    connect(reply, &QNetworkReply::finished, this, [this, reply, request, did, timedOut, callback, guard] {
        devAnswered(reply, request, did, *timedOut, callback, guard);
    });
    return ++m_devCallSeq;
}

void zqcloudmanage::devAnswered(QNetworkReply *reply, const QJsonObject &request, const QString &did, bool timedOut,
                                DevReplyCallback callback, const QPointer<QObject> &receiver)
{
    reply->deleteLater();
    const QString path = request.value(QStringLiteral("url")).toString();
    QJsonObject head;
    QJsonObject body;
    QString word;
    if (timedOut) {
        head = relayHead(kTimeoutWord);
        word = kTimeoutWord;
    } else if (reply->error() != QNetworkReply::NoError
               && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        qInfo() << "zqcloudmanage::devAnswered" << path << reply->errorString();
        head = relayHead(kUnreachableRet);
        word = kUnreachableWord;
    } else {
        const QByteArray data = reply->read(kMaxRelayedBytes);
        const QJsonObject envelope = reply->bytesAvailable() > 0 ? QJsonObject() : QJsonDocument::fromJson(data).object();
        head = envelope.value(QStringLiteral("head")).toObject();
        if (!head.value(QStringLiteral("ret")).isString()) {
            qInfo() << "zqcloudmanage::devAnswered" << path << "no answer in the cloud's form";
            head = relayHead(kUnreachableRet);
            word = kUnreachableWord;
        } else {
            // Message and path are ours: an answer cannot pose as the answer of another call.
            head.insert(QStringLiteral("msg"), zqCloudPath::kDevNormal);
            body = envelope.value(QStringLiteral("body")).toObject();
        }
    }
    body.insert(QStringLiteral("url"), path);
    qInfo() << "zqcloudmanage::devAnswered" << path << did << head.value(QStringLiteral("ret")).toString();
    const QJsonDocument document(body);
    emit sendcloudinfosig(head, document, word, request, did);
    if (callback && receiver)
        callback(receiver, head, document, word, request, did);
}
