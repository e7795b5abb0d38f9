#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// The web proxy's readings of outside input, kept apart from its sockets so that they can be fed any bytes:
// the start line, the HTTP requests of loopback clients, the control messages and the cloud's answers.
namespace zqwebproxyparse {

constexpr int kMaxHeaderBytes = 16 * 1024;
constexpr int kMaxBodyBytes = 1024 * 1024;
constexpr int kMaxPathLength = 512;
constexpr int kMaxAnswerBytes = 4 * 1024 * 1024;
// A shorter session token could be guessed by another local user.
constexpr int kMinTokenSize = 32;
constexpr int kMaxDidLength = 128;
// Words taken from outside into replies are cut to this.
constexpr int kMaxWordLength = 64;

struct settings
{
    QByteArray token;
    QUrl cloudUrl;
    QString app;
    QByteArray accountToken;
    QString caFile;
};

// Reads the start line; false (with why) when it is missing, too long or incomplete.
bool parseSettings(const QByteArray &line, settings &s, QString &why);

// What a connection's bytes hold of one HTTP request so far.
struct httpRequest
{
    enum State { Incomplete, Refused, Complete };
    State state = Incomplete;
    int status = 0;               // Refused: the answer's status
    const char *reason = nullptr; // Refused: its reason word
    QByteArray method;
    QByteArray target;
    QByteArray token; // the session token header's value
    QByteArray body;
};
httpRequest readHttpRequest(const QByteArray &buffer);

// A complete request read as a device API call: status 0 with the path and the JSON body, or a refusal.
struct deviceRequest
{
    int status = 0;
    const char *reason = nullptr;
    QString path;
    QJsonObject body;
};
deviceRequest readDeviceRequest(const QByteArray &method, const QByteArray &target, const QByteArray &body);

// A control frame's payload as the proxy acts on it.
struct controlMessage
{
    enum Kind { WrongToken, UpdateDevice, CancelAll, BadParameter, UnknownHead };
    Kind kind = WrongToken;
    QString head; // cut to kMaxWordLength, echoed in the reply
    QString did;  // UpdateDevice: the device to relay to
};
controlMessage readControlMessage(const QJsonObject &frame, const QByteArray &token);

// The cloud's answer to a relayed request: what the client gets back, with its status.
struct cloudAnswer
{
    int status = 0;
    QJsonObject answer;
};
cloudAnswer readCloudAnswer(const QByteArray &bytes);


// The body of every refusal.
QJsonObject failed(const QString &reason);

} // namespace zqwebproxyparse
