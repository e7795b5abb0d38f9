#include "sdkwrapper.h"

#include <QByteArray>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Kinds 6 and 7 are variants of the own family.
int foldKind(int kind) { return kind == 6 || kind == 7 ? SDK_KIND_OWN : kind; }
} // namespace

int sdkwrapper_sdk_init(int sdkKind, const char *json)
{
    if (foldKind(sdkKind) != SDK_KIND_OWN)
        return SDKWRAPPER_UNSUPPORTED;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json ? json : ""), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "sdkwrapper_sdk_init: options are not a JSON object:" << error.errorString();
        return SDKWRAPPER_BAD_ARGUMENT;
    }
    return SDKWRAPPER_OK;
}
