#include "zqmulticastdevice.h"

#include "multicast.pb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Printable text only: control and format characters (bidirectional overrides among them) could disguise
// what a page shows.
QString cleanText(const std::string &raw, int limit = zqMulticastDevice::kMaxText)
{
    const QString text = QString::fromUtf8(raw.data(), int(qMin<size_t>(raw.size(), size_t(limit) * 4)));
    QString out;
    for (const QChar c : text) {
        if (out.size() >= limit)
            break;
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        out.append(c);
    }
    return out.trimmed();
}

int boundedCount(quint32 value)
{
    return value <= quint32(zqMulticastDevice::kMaxChannels) ? int(value) : 0;
}

// Any JSON value as text: the SDK gives numbers and texts alike.
QString jsonText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return cleanText(v.toString().toStdString());
}
quint16 jsonPort(const QJsonObject &o, const char *key)
{
    const double v = o.value(QLatin1String(key)).toDouble();
    return v > 0 && v <= 65535 ? quint16(v) : 0;
}
int jsonCount(const QJsonObject &o, const char *key)
{
    const double v = o.value(QLatin1String(key)).toDouble();
    return v > 0 && v <= zqMulticastDevice::kMaxChannels ? int(v) : 0;
}

const char *charClassLabel(int value)
{
    static const char *labels[] = {"ALPHA", "alpha", "ALLAlpha", "digit", "special"};
    return value >= 0 && value < 5 ? labels[value] : nullptr;
}

}  // namespace

QString zqMulticastDevice::ipv4(const std::string &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    if (text.size() > 15)
        return {};
    const auto match = form.match(QString::fromLatin1(text.data(), int(text.size())));
    if (!match.hasMatch())
        return {};
    QStringList parts;
    for (int i = 1; i <= 4; ++i) {
        const int part = match.captured(i).toInt();
        if (part > 255)
            return {};
        parts.append(QString::number(part));
    }
    return parts.join(QLatin1Char('.'));
}

bool zqMulticastDevice::read(const multicast::DecReply &reply, const QByteArray &publicKey, zqMulticastDevice *out)
{
    if (reply.result_case() != multicast::DecReply::kSearchDevice || !reply.search_device().has_device_info())
        return false;
    if (reply.multi_id().empty() || reply.multi_id().size() > size_t(kMaxKey) || publicKey.isEmpty() ||
        publicKey.size() > kMaxKey)
        return false;
    const multicast::DeviceInfo &info = reply.search_device().device_info();
    static const QRegularExpression macForm(QStringLiteral("^[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){5}$"));
    const QString mac = QString::fromLatin1(info.mac().data(), int(qMin<size_t>(info.mac().size(), 17)));
    if (info.mac().size() > 17 || !macForm.match(mac).hasMatch())
        return false;

    zqMulticastDevice d;
    d.multiId = QByteArray::fromStdString(reply.multi_id());
    d.publicKey = publicKey;
    d.mac = mac;
    d.type = cleanText(info.dev_type());
    d.version = cleanText(info.software_version());
    d.name = cleanText(info.dev_name());
    d.manufacturer = cleanText(info.manufacture());
    d.p2pId = cleanText(info.p2pid());
    d.cloudId = cleanText(info.cloud_id());
    d.cloudBound = info.cloud_bound();
    d.allChannels = boundedCount(info.channel_num());
    d.analogChannels = qMin(boundedCount(info.analog_num()), d.allChannels);
    const int inUse = boundedCount(info.sys_channel_num());
    d.channels = inUse > 0 && inUse < d.allChannels ? inUse : d.allChannels;
    d.devClass = info.dev_class();
    d.activated = info.activated();
    d.netModifiable = info.net_modifiable();
    d.dhcp = info.dhcp();
    d.ip = ipv4(info.wired_ip());
    d.mask = ipv4(info.wired_mask());
    d.gateway = ipv4(info.wired_gw());
    d.httpPort = quint16(info.http_port() & 0xFFFF);
    d.mediaPort = quint16(info.media_port() & 0xFFFF);
    d.flag33 = info.flag_33();

    const multicast::DeviceInfoLimit::StringRule &rule = reply.search_device().device_info_limit().password_rule();
    d.minLength = int(qMin<quint32>(rule.min_length(), kMaxPasswordLength));
    d.maxLength = int(qMin<quint32>(rule.max_length(), kMaxPasswordLength));
    if (d.maxLength < d.minLength)
        d.maxLength = d.minLength;
    for (int value : rule.char_types()) {
        const char *label = charClassLabel(value);
        if (label && !d.charClasses.contains(QLatin1String(label)))
            d.charClasses.append(QLatin1String(label));
    }
    d.combination = int(qMin<quint32>(rule.combination_num(), quint32(d.charClasses.size())));
    for (const QChar c : cleanText(rule.special_character_set())) {
        if (c.unicode() > 0x20 && c.unicode() < 0x7F && !c.isLetterOrNumber() && !d.specialCharacters.contains(c))
            d.specialCharacters.append(c);
    }
    *out = d;
    return true;
}

zqSdkFoundDevice::Kind zqSdkFoundDevice::read(const QByteArray &json, zqSdkFoundDevice *out)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject())
        return json.trimmed().isEmpty() ? End : Invalid;
    const QJsonObject o = document.object();
    if (o.isEmpty())
        return End;
    zqSdkFoundDevice d;
    d.ip = jsonText(o, "ip");
    d.mac = jsonText(o, "mac addr");
    d.p2pId = jsonText(o, "p2p id");
    d.name = jsonText(o, "device name");
    d.webPort = jsonPort(o, "web port");
    d.mediaPort = jsonPort(o, "media port");
    d.channels = jsonCount(o, "channel number");
    d.analogChannels = qMin(jsonCount(o, "analogy channel number"), d.channels);
    d.sysChannels = jsonCount(o, "sys_channel_num");
    d.dns1 = jsonText(o, "dns1");
    d.dns2 = jsonText(o, "dns2");
    d.gateway = jsonText(o, "gateway");
    d.netmask = jsonText(o, "netmask");
    d.version = jsonText(o, "device version");
    d.netMode = jsonText(o, "network mode");
    // The code has 64 bits and a JSON number as Qt reads it 53, so the digits are read from the text itself.
    static const QRegularExpression codeForm(QStringLiteral("\"device type ull\"\\s*:\\s*\"?(\\d{1,20})"));
    const QJsonValue code = o.value(QLatin1String("device type ull"));
    if (code.isString() || code.isDouble()) {
        const auto match = codeForm.match(QString::fromUtf8(json));
        d.typeCode = match.hasMatch() ? match.captured(1).toULongLong() : 0;
    }
    d.type = jsonText(o, "device type");
    d.manufacturer = jsonText(o, "manufacture");
    *out = d;
    return Device;
}
