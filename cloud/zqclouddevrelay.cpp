#include "zqcloudmanage.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>
#include <QUuid>

#include <memory>

#include <zlib.h>

const QString zqcloudmanage::kDevNormalPath = QStringLiteral("/zq/dev/normal");

namespace {

// Inflates a gzip stream; false when it is broken or would grow past limit.
bool gunzip(const QByteArray &packed, int limit, QByteArray &out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    out.clear();
    char chunk[16384];
    int r = Z_OK;
    while (r == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        r = inflate(&stream, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        const int produced = int(sizeof chunk - stream.avail_out);
        if (out.size() + produced > limit) {
            r = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (r == Z_OK && produced == 0 && stream.avail_in == 0)
            break; // truncated stream
    }
    inflateEnd(&stream);
    return r == Z_STREAM_END;
}

} // namespace

QJsonObject zqcloudmanage::getGzipJsonObject(const QJsonObject &object, const QString &gzipKey,
                                             const QString &plainKey)
{
    const QJsonValue packed = object.value(gzipKey);
    if (packed.isNull() || packed.isUndefined())
        return object.value(plainKey).toObject();
    if (!packed.isString())
        return QJsonObject();
    QByteArray plain;
    const auto decoded = QByteArray::fromBase64Encoding(packed.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !gunzip(*decoded, kMaxInflatedBytes, plain)) {
        qInfo() << "zqcloudmanage::getGzipJsonObject" << "packed answer refused";
        return QJsonObject();
    }
    return QJsonDocument::fromJson(plain).object();
}

int zqcloudmanage::SendDevNormalReq(const QString &path, const QJsonObject &body, const QString &did, int user,
                                    DevNormalCallback callback, QObject *receiver)
{
    Q_UNUSED(user)
    if (path.isEmpty() || did.isEmpty())
        return -1;
    const QString msgId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QJsonObject request{{QStringLiteral("did"), did},
                              {QStringLiteral("body"), body},
                              {QStringLiteral("msg_id"), msgId},
                              {QStringLiteral("url"), path}};
    const int call = ++m_devNormalCalls;
    // The answer is told apart by its message id: answers to other calls, and pushes, pass by.
    auto link = std::make_shared<QMetaObject::Connection>();
    const QPointer<QObject> target(receiver);
    *link = connect(this, &zqcloudmanage::sendcloudinfosig, this,
                    [link, target, callback, msgId, did](const QJsonObject &head, const QJsonDocument &answer,
                                                         const QString &errorWord, const QJsonObject &sent,
                                                         const QString &) {
                        if (head.value(QStringLiteral("msg")).toString() != kDevNormalPath
                            || sent.value(QStringLiteral("msg_id")).toString() != msgId)
                            return;
                        QObject::disconnect(*link);
                        if (callback)
                            callback(target.data(), head, answer, errorWord, sent, did);
                    });
    post(kDevNormalPath, request, kDevNormalTimeoutSeconds, false);
    return call;
}
