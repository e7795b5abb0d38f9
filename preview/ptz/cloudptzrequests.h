#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The PTZ vocabulary of cloud devices: device-API calls that the cloud session relays, and their answers. Pure
// functions; the control bar manager picks the channel, checks the right and sends.
namespace cloudptzreq {

extern const char kRangePath[];     // "/API/Preview/PtzControl/Range"
extern const char kGetPath[];       // "/API/Preview/PtzControl/Get"
extern const char kSetPath[];       // "/API/Preview/PtzControl/Set"
extern const char kKeepWatchPath[]; // "/API/Preview/PtzKeepWatch/Set"

enum QueryKind { QueryRange = 0, QuerySettings = 1 };

struct Request
{
    QString path;
    QJsonObject body; // {"version": "1.0", "data": {...}}
    bool isValid() const { return !path.isEmpty(); }
};

// Words of the page codes; empty for codes without one.
QString lensWord(int code);
QString presetWord(int operation);
// Any direction stops when start is false; only the four directions start.
QString turnWord(int direction, bool start);
QString keepWatchWord(int command);

// Each is invalid (nothing to send) for an empty channel name or a code without a word.
Request queryRequest(const QString &channelName, int kind);
Request lensRequest(const QString &channelName, int code, bool start);
Request presetRequest(const QString &channelName, int row, int operation, int speed, const QString &name);
// speed -1 leaves "speed" out.
Request turnRequest(const QString &channelName, int direction, bool start, int speed);
Request keepWatchRequest(const QString &channelName, int command, int index);

// A relayed answer as the cloud page takes it.
struct Answer
{
    enum Kind { None, Range, Settings };
    Kind kind = None;
    QString url;
    QJsonObject entry; // the channel's entry, "items" unwrapped
};
// Reads a relayed PTZ answer for the channel: the message must be "/zq/dev/normal" with a PtzControl url, the
// device's "result" "success", a non-empty "data" and "channel_info", and an object for the channel. Anything else
// gives kind None.
Answer parseAnswer(const QJsonObject &head, const QJsonDocument &body, const QString &channelName);

} // namespace cloudptzreq
