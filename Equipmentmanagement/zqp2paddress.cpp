#include "zqp2paddress.h"

#include "zqclientconfig.h"

#include <QDebug>
#include <QRegularExpression>
#include <QString>

namespace {

// P2P connection types.
constexpr int kSerialType = 1;
constexpr int kGenericType = 2;
constexpr int kPlatformType = 4;
constexpr int kPartnerType = 5;
constexpr int kCustomerCloudType = 8;
constexpr int kRelayType = 9;
constexpr int kOwnType = 11;

constexpr int kGenericIdLength = 20;
constexpr int kFlagCustomerCloud = 73;
constexpr int kFlagPlatformIds = 93;

// Customer and platform prefixes of the ID services.
const char kSerialPrefix[] = "ZQ";
const char kSecondSerialPrefix[] = "NP";
const char kRelayPrefix[] = "PLRX";
const char kGenericPrefix[] = "CLD";

struct Prefix
{
    const char *text;
    Qt::CaseSensitivity cs;
    bool onlyShortIds;
};

const Prefix kPlatformPrefixes[] = {
    {"VMS", Qt::CaseInsensitive, true}, {"NVR", Qt::CaseSensitive, false}, {"DVR", Qt::CaseSensitive, false},
    {"IPC", Qt::CaseSensitive, false},  {"PLX", Qt::CaseInsensitive, false}, {"NPX", Qt::CaseInsensitive, false},
    {"VDK", Qt::CaseInsensitive, false}, {"ZV", Qt::CaseInsensitive, false},  {"QNT", Qt::CaseInsensitive, false},
};

const Prefix kPartnerPrefixes[] = {
    {"HLN", Qt::CaseInsensitive, true},
    {"FNX", Qt::CaseInsensitive, false},
    {"DVL", Qt::CaseInsensitive, false},
    {"QTA", Qt::CaseInsensitive, false},
};

template <size_t N> bool matchesAny(const QString &id, const Prefix (&prefixes)[N])
{
    for (const Prefix &p : prefixes) {
        if (p.onlyShortIds && id.size() >= kGenericIdLength)
            continue;
        if (id.startsWith(QLatin1String(p.text), p.cs))
            return true;
    }
    return false;
}

bool isOwnId(const QString &id)
{
    // The maker's own IDs leave out the letters and digits that read alike (0, 1, L).
    static const QRegularExpression pattern(QStringLiteral("^[A-KM-Za-km-z2-9]{18}$"));
    return pattern.match(id).hasMatch();
}

int classify(const QString &id, bool &byLength)
{
    if (id.startsWith(QLatin1String(kSerialPrefix), Qt::CaseSensitive))
        return kSerialType;
    if (isOwnId(id))
        return kOwnType;
    if (id.size() == kGenericIdLength) {
        byLength = true;
        return kGenericType;
    }
    if (matchesAny(id, kPlatformPrefixes))
        return kPlatformType;
    if (id.startsWith(QLatin1String(kRelayPrefix), Qt::CaseInsensitive))
        return kRelayType;
    if (matchesAny(id, kPartnerPrefixes))
        return kPartnerType;
    if (id.startsWith(QLatin1String(kSecondSerialPrefix), Qt::CaseSensitive))
        return kSerialType;
    if (id.startsWith(QLatin1String(kGenericPrefix), Qt::CaseInsensitive))
        return kGenericType;
    if (zqClientConfig::customerFlagSet(kFlagCustomerCloud))
        return kCustomerCloudType;
    if (zqClientConfig::customerFlagSet(kFlagPlatformIds))
        return kPlatformType;
    return kGenericType;
}

} // namespace

void setDeviceLoginType(QString &address, bool &isAddress, int &p2pType)
{
    address = address.trimmed();
    if (address.contains(QLatin1Char('.')))
        return;
    isAddress = false;
    bool byLength = false;
    p2pType = classify(address, byLength);
    if (!byLength)
        qInfo() << "setDeviceLoginType" << p2pType;
}
