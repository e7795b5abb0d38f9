#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstring>

// What the client and its local web proxy (tools/webproxy, program zqwebproxy) exchange. Shared by both, and
// nothing else of either.
//
// Start: the client starts the program and writes one line of compact JSON to its standard input:
//   {"token": session token, "cloud_url": "https://host:port", "app": application code,
//    "account_token": the cloud account's token, "ca_file": extra authorities (PEM), may be empty}
// and keeps the input open: the proxy ends when it reaches end of input. Secrets never travel on the command
// line. The proxy listens on 127.0.0.1 at a port the system chooses and writes "ZQWP-PORT <port>\n" to its
// standard output.
//
// One port takes two kinds of connection, told apart by their first four bytes:
// - Control: frames of the magic "ZQWP", the payload length (32-bit, big-endian, at most kMaxFramePayload) and
//   the payload, a compact JSON object. Requests: {"token", "head", "body"}; replies: {"head", "ret", ...}, ret
//   "ok", "e_token" (the connection is closed after it), "e_head" (unknown message) or "e_parm".
//   - "VMS_UPDATE_DEV_INFO_PTZ" {"did"}: later HTTP requests are relayed to that device.
//   - "VMS_CANCEL_ALL_PTZ_API" {}: relayed requests still waiting are dropped; the reply's "cancelled" counts
//     them.
// - HTTP/1.1: a POST of a device API path ("/API/...") with a JSON body and the session token in the header
//   kTokenHeader. It is relayed to the cloud as "/zq/dev/normal" {"did", "body", "msg_id", "url"}; the device's
//   answer comes back as the response body. Refusals answer {"result": "failed", "reason": word} with status 403
//   (no or wrong token), 400 (not a device API request), 409 (no device named yet), 502 (the cloud refused or
//   gave no answer in its form) or 504 (no answer in time). Every response closes its connection.
namespace zqwebproxy {

constexpr char kMagic[] = "ZQWP";
constexpr int kMagicSize = 4;
constexpr int kFrameHeaderSize = 8;
constexpr int kMaxFramePayload = 64 * 1024;
constexpr int kMaxStartLine = 16 * 1024;
constexpr char kPortLine[] = "ZQWP-PORT ";
// The engine of the device API sends an owner's login header on every request to the owner's place.
constexpr char kTokenHeader[] = "X-csrftoken";
// The cloud account's token on the proxy's requests to the cloud.
constexpr char kAccountTokenHeader[] = "ZQ-Token";

inline const QString kUpdateDevInfoPtz = QStringLiteral("VMS_UPDATE_DEV_INFO_PTZ");
inline const QString kCancelAllPtzApi = QStringLiteral("VMS_CANCEL_ALL_PTZ_API");

inline QByteArray encodeFrame(const QJsonObject &payload)
{
    const QByteArray json = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    QByteArray frame(kMagic, kMagicSize);
    const quint32 n = quint32(json.size());
    frame.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return frame + json;
}

// Takes one frame off the front of buffer: 1 taken (payload set), 0 more bytes needed, -1 not a frame of ours
// or too large (the connection is to be closed).
inline int takeFrame(QByteArray &buffer, QJsonObject &payload)
{
    if (buffer.size() < kFrameHeaderSize)
        return buffer.size() >= kMagicSize && std::memcmp(buffer.constData(), kMagic, kMagicSize) != 0 ? -1 : 0;
    if (std::memcmp(buffer.constData(), kMagic, kMagicSize) != 0)
        return -1;
    const auto *p = reinterpret_cast<const unsigned char *>(buffer.constData()) + kMagicSize;
    const quint32 n = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    if (n > quint32(kMaxFramePayload))
        return -1;
    if (buffer.size() < kFrameHeaderSize + int(n))
        return 0;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(buffer.mid(kFrameHeaderSize, int(n)), &error);
    buffer.remove(0, kFrameHeaderSize + int(n));
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return -1;
    payload = doc.object();
    return 1;
}

// Compares without leaking through time how much of a secret matched.
inline bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace zqwebproxy
