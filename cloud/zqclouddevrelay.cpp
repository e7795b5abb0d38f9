#include "zqcloudmanage.h"
#include "zqgunzip.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>
#include <QUuid>

#include <memory>

const QString zqcloudmanage::kDevNormalPath = QStringLiteral("/zq/dev/normal");

namespace {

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
    if (!decoded || !zqGunzip(*decoded, kMaxInflatedBytes, plain)) {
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
