#include "deviceiteminfo.h"

#include "zqlanguagetable.h"

namespace {
const int kTextOwnSdk = 567;
const int kTextHikvision = 568;
const int kTextDahua = 569;
const int kTextOnvif = 570;
const int kTextCloud = 2947;
} // namespace

int normalizeSdkType(int kind) { return kind == 6 || kind == 7 ? 0 : kind; }

DeviceIteminfo::DeviceIteminfo(int type)
    : itemType(type)
{
}

DeviceIteminfo::~DeviceIteminfo() = default;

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
