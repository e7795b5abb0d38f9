#include "deviceiteminfo.h"

#include "zqlanguagetable.h"

#include <QEvent>

namespace {
zqdevsessionengine *s_engine = nullptr;

const int kTextOwnSdk = 567;
const int kTextHikvision = 568;
const int kTextDahua = 569;
const int kTextOnvif = 570;
const int kTextCloud = 2947;
} // namespace

int normalizeSdkType(int kind) { return kind == 6 || kind == 7 ? 0 : kind; }

DeviceIteminfo::DeviceIteminfo(bool createConnection, QObject *parent)
    : QObject(parent)
{
    if (createConnection)
        CreateConnection();
}

DeviceIteminfo::~DeviceIteminfo()
{
    if (s_engine)
        s_engine->release(*this);
}

void DeviceIteminfo::setSessionEngine(zqdevsessionengine *engine) { s_engine = engine; }

zqdevsessionengine *DeviceIteminfo::sessionEngine() { return s_engine; }

void DeviceIteminfo::CreateConnection()
{
    if (m_connCreated)
        return;
    m_connCreated = true;
}

void DeviceIteminfo::customEvent(QEvent *event)
{
    if (s_engine)
        s_engine->handleEvent(*this, event);
}

QString DeviceIteminfo::getBrandText(int factoryType)
{
    switch (factoryType) {
    case 1:
        return getLangText(kTextHikvision);
    case 2:
        return getLangText(kTextDahua);
    case 3:
        return getLangText(kTextOnvif);
    case kCloudSdk:
        return getLangText(kTextCloud);
    default:
        return getLangText(kTextOwnSdk);
    }
}
