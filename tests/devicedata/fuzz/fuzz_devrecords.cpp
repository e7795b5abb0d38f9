// The own SDK's binary status records as the device ability model reads them: the first byte picks the
// record kind and the largest channel count, the rest is the record. Texts stay within their fields and no
// more channel records come back than asked for.
#include "zqdevparamwrap_records.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int selector = data[0];
    const char *record = reinterpret_cast<const char *>(data + 1);
    const int len = int(size - 1);
    switch (selector % 10) {
    case 0: {
        const QJsonObject o = zqdevrecords::loginLock(record, len);
        check(o.value(QStringLiteral("mac")).toString().size() <= 32);
        check(o.value(QStringLiteral("serialNumber")).toString().size() <= 32);
        break;
    }
    case 1:
        zqdevrecords::ftpUpgrade(record, len);
        break;
    case 2:
        check(zqdevrecords::hddStatus(record, len).value(QStringLiteral("HddSN")).toString().size() <= 40);
        break;
    case 3:
        zqdevrecords::ptzLens(record, len);
        break;
    case 4:
        check(zqdevrecords::deviceName(record, len).size() <= qMin(len, zqdevrecords::kDeviceNameLimit));
        break;
    case 5:
        zqdevrecords::groupParam(record, len);
        zqdevrecords::lightStatus(record, len);
        break;
    case 6: {
        const QJsonObject o = zqdevrecords::versionInfo(record, len);
        check(o.value(QStringLiteral("message")).toString().size() <= 512);
        check(o.value(QStringLiteral("model")).toString().size() <= 16);
        break;
    }
    case 7:
        zqdevrecords::channelReport(record, len, selector & 0x80);
        break;
    case 8:
        zqdevrecords::channelAlarm(record, len);
        break;
    default: {
        const int maxRecords = selector / 10;
        check(zqdevrecords::channelInformation(record, len, maxRecords).size() <= maxRecords);
        break;
    }
    }
    return 0;
}
