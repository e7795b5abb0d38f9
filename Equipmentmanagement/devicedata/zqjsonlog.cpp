#include "zqjsonlog.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int kLogLimit = 4096;
const char *const kSecretWords[] = {"password", "passwd", "pwd", "token", "cookie", "secret", "session", "auth",
                                    "key"};
const char kMask[] = "***";

bool isSecret(const QString &name)
{
    const QString lower = name.toLower();
    for (const char *word : kSecretWords) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

constexpr int kMaxDepth = 16;

QJsonObject cleanObject(const QJsonObject &object, int depth);

// Device answers nest JSON texts ("device_info", "http_body"); their secrets are masked as well.
QJsonValue clean(const QJsonValue &value, int depth)
{
    if (depth > kMaxDepth)
        return QStringLiteral("...");
    if (value.isObject())
        return cleanObject(value.toObject(), depth);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(clean(v, depth + 1));
        return out;
    }
    if (value.isString() && value.toString().startsWith(QLatin1Char('{'))) {
        const QJsonDocument inner = QJsonDocument::fromJson(value.toString().toUtf8());
        if (inner.isObject())
            return QString::fromUtf8(QJsonDocument(cleanObject(inner.object(), depth + 1)).toJson(QJsonDocument::Compact));
    }
    return value;
}

QJsonObject cleanObject(const QJsonObject &object, int depth)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), isSecret(it.key()) ? QJsonValue(QLatin1String(kMask)) : clean(it.value(), depth + 1));
    return out;
}

} // namespace

namespace zqjsonlog {

QJsonObject withoutSecrets(const QJsonObject &object) { return cleanObject(object, 0); }

QString loggable(const QJsonObject &object)
{
    QString text = QString::fromUtf8(QJsonDocument(withoutSecrets(object)).toJson(QJsonDocument::Compact));
    if (text.size() > kLogLimit) {
        text.truncate(kLogLimit);
        text += QLatin1String("...");
    }
    return text;
}

} // namespace zqjsonlog
