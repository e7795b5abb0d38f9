#include "zqtransferkey.h"

#include <QJsonArray>
#include <QtGlobal>

namespace {

int whole(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue v = object.value(key);
    return v.isDouble() ? int(qBound(-1e9, v.toDouble(), 1e9)) : 0;
}

} // namespace

zqTransferKey zqFirstTransferKey(const QJsonObject &answer, int maxLength)
{
    zqTransferKey r;
    const QJsonObject data = answer.value(QLatin1String("data")).toObject();
    QJsonArray list = data.value(QLatin1String("Key_lists")).toArray();
    if (list.isEmpty())
        list = data.value(QLatin1String("key_lists")).toArray();
    if (list.isEmpty() || !list.first().isObject())
        return r;
    const QJsonObject first = list.first().toObject();
    if (!first.value(QLatin1String("key")).isString())
        return r;
    r.key = first.value(QLatin1String("key")).toString().left(maxLength);
    r.seq = whole(first, QLatin1String("seq"));
    r.iter = whole(first, QLatin1String("iter"));
    r.present = !r.key.isEmpty();
    return r;
}
