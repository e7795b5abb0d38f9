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

QJsonValue clean(const QJsonValue &value)
{
    if (value.isObject())
        return zqjsonlog::withoutSecrets(value.toObject());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(clean(v));
        return out;
    }
    return value;
}

} // namespace

namespace zqjsonlog {

QJsonObject withoutSecrets(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), isSecret(it.key()) ? QJsonValue(QLatin1String(kMask)) : clean(it.value()));
    return out;
}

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
