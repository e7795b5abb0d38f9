#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace multicast {
class DecReply;
}

// A device found by the multicast search, its fields bounded and checked: device answers are untrusted.
struct zqMulticastDevice
{
    static constexpr int kMaxText = 64;
    static constexpr int kMaxKey = 256;
    static constexpr int kMaxChannels = 1024;
    static constexpr int kMaxPasswordLength = 64;

    QByteArray multiId;
    QByteArray publicKey;
    QString type;
    QString version;
    QString name;
    QString mac;
    QString manufacturer;
    QString p2pId;
    QString cloudId;
    bool cloudBound = false;
    int channels = 0;        // the count shown: the channels in use when fewer
    int allChannels = 0;
    int analogChannels = 0;
    int devClass = 0;
    bool activated = false;
    bool netModifiable = false;
    bool dhcp = false;
    QString ip;
    QString mask;
    QString gateway;
    quint16 httpPort = 0;
    quint16 mediaPort = 0;
    bool flag33 = false;

    // The rule a new password must meet.
    int minLength = 0;
    int maxLength = 0;
    int combination = 0;
    QStringList charClasses;  // "ALPHA", "alpha", "ALLAlpha", "digit", "special"
    QString specialCharacters;

    // Reads a decrypted search answer; false when it names no usable device.
    static bool read(const multicast::DecReply &reply, const QByteArray &publicKey, zqMulticastDevice *out);
    // An IPv4 text with leading zeros dropped from each part; empty when it is not one.
    static QString ipv4(const std::string &text);
};
Q_DECLARE_METATYPE(zqMulticastDevice)

// One result of the SDK's LAN search (a JSON object), its fields bounded and checked the same way.
struct zqSdkFoundDevice
{
    QString ip;
    QString mac;
    QString p2pId;
    QString name;
    quint16 webPort = 0;
    quint16 mediaPort = 0;
    int channels = 0;
    int analogChannels = 0;
    int sysChannels = 0;
    QString dns1;
    QString dns2;
    QString gateway;
    QString netmask;
    QString version;
    QString netMode;
    quint64 typeCode = 0;
    QString type;
    QString manufacturer;

    enum Kind { Invalid, End, Device };
    // An empty object ends the search; what is not an object is invalid.
    static Kind read(const QByteArray &json, zqSdkFoundDevice *out);
};
