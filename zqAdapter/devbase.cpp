#include "devbase.h"

#include "sdkwrapper.h"

devBase::devBase(QObject *parent)
    : QObject(parent)
{
}

devBase::~devBase() = default;

int devBase::sdkInit(const QByteArray &json) { return sdkwrapper_sdk_init(SDK_KIND_OWN, json.constData()); }
