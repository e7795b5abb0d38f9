#include "cloudptzrequests.h"

#include "zqcloudmanage.h"

#include <QDebug>
#include <QJsonArray>

namespace cloudptzreq {

const char kRangePath[] = "/API/Preview/PtzControl/Range";
const char kGetPath[] = "/API/Preview/PtzControl/Get";
const char kSetPath[] = "/API/Preview/PtzControl/Set";
const char kKeepWatchPath[] = "/API/Preview/PtzKeepWatch/Set";

namespace {

const QString kControlKey = QStringLiteral("control_command");
const QString kItems = QStringLiteral("items");

QJsonObject envelope(const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")}, {QStringLiteral("data"), data}};
}

Request channelEntry(const char *path, const QString &channelName, const QJsonObject &entry)
{
    if (channelName.isEmpty())
        return Request();
    return Request{QLatin1String(path),
                   envelope({{QStringLiteral("channel_info"), QJsonObject{{channelName, entry}}}})};
}

QJsonObject unwrapItems(const QJsonObject &object)
{
    const QJsonValue items = object.value(kItems);
    return items.isUndefined() ? object : items.toObject();
}

} // namespace

QString lensWord(int code)
{
    switch (code) {
    case 10: return QStringLiteral("cmd_zoom_add");
    case 11: return QStringLiteral("cmd_zoom_minus");
    case 12: return QStringLiteral("cmd_focus_minus");
    case 13: return QStringLiteral("cmd_focus_add");
    case 14: return QStringLiteral("cmd_iris_add");
    case 15: return QStringLiteral("cmd_iris_minus");
    default: return QString();
    }
}

QString presetWord(int operation)
{
    switch (operation) {
    case 16: return QStringLiteral("cmd_add_preset");
    case 17: return QStringLiteral("cmd_clear_preset");
    case 18: return QStringLiteral("cmd_call_preset");
    case 23: return QStringLiteral("preset_point_change_name");
    default: return QString();
    }
}

QString turnWord(int direction, bool start)
{
    if (!start)
        return QStringLiteral("continued_turn_stop");
    switch (direction) {
    case 1: return QStringLiteral("continued_turn_up");
    case 2: return QStringLiteral("continued_turn_right");
    case 3: return QStringLiteral("continued_turn_down");
    case 4: return QStringLiteral("continued_turn_left");
    default: return QString();
    }
}

QString keepWatchWord(int command)
{
    switch (command) {
    case 0: return QStringLiteral("set_position");
    case 1: return QStringLiteral("go_to_position");
    default: return QString();
    }
}

Request queryRequest(const QString &channelName, int kind)
{
    const char *path = kind == QueryRange ? kRangePath : kind == QuerySettings ? kGetPath : nullptr;
    if (!path || channelName.isEmpty())
        return Request();
    return Request{QLatin1String(path), envelope({{QStringLiteral("channel"), channelName}})};
}

Request lensRequest(const QString &channelName, int code, bool start)
{
    const QString word = lensWord(code);
    if (word.isEmpty())
        return Request();
    return channelEntry(kSetPath, channelName,
                        {{kControlKey, word}, {QStringLiteral("state"), start ? QStringLiteral("Start") : QStringLiteral("Stop")}});
}

Request presetRequest(const QString &channelName, int row, int operation, int speed, const QString &name)
{
    const QString word = presetWord(operation);
    if (word.isEmpty() || row < 0)
        return Request();
    return channelEntry(kSetPath, channelName,
                        {{kControlKey, word},
                         {QStringLiteral("preset_point_no"), row + 1},
                         {QStringLiteral("preset_point_name"), name},
                         {QStringLiteral("speed"), speed}});
}

Request turnRequest(const QString &channelName, int direction, bool start, int speed)
{
    const QString word = turnWord(direction, start);
    if (word.isEmpty())
        return Request();
    QJsonObject entry{{kControlKey, word}};
    if (speed != -1)
        entry.insert(QStringLiteral("speed"), speed);
    return channelEntry(kSetPath, channelName, entry);
}

Request keepWatchRequest(const QString &channelName, int command, int index)
{
    const QString word = keepWatchWord(command);
    if (word.isEmpty())
        return Request();
    return channelEntry(kKeepWatchPath, channelName, {{QStringLiteral("command"), word}, {QStringLiteral("index"), index}});
}

Answer parseAnswer(const QJsonObject &head, const QJsonDocument &body, const QString &channelName)
{
    Answer answer;
    const QString url = body.object().value(QStringLiteral("url")).toString();
    if (head.value(QStringLiteral("msg")).toString() != zqcloudmanage::kDevNormalPath
        || !url.contains(QLatin1String("/Preview/PtzControl")) || channelName.isEmpty())
        return answer;
    const QJsonObject reply = zqcloudmanage::getGzipJsonObject(body.object(), QStringLiteral("gzip_body"),
                                                               QStringLiteral("body"));
    if (reply.value(QStringLiteral("result")).toString() != QLatin1String("success"))
        return answer;
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    if (data.isEmpty())
        return answer;
    const QJsonObject info = unwrapItems(data.value(QStringLiteral("channel_info")).toObject());
    if (info.isEmpty())
        return answer;
    qInfo() << "ptz url:" << url << "channelinfo:" << QJsonDocument(info).toJson(QJsonDocument::Compact).left(2048);
    const QJsonValue entry = info.value(channelName);
    // An answer that does not name the channel (or not as an object) is about another one.
    if (!entry.isObject())
        return answer;
    if (url == QLatin1String(kRangePath))
        answer.kind = Answer::Range;
    else if (url == QLatin1String(kGetPath))
        answer.kind = Answer::Settings;
    else
        return answer;
    answer.url = url;
    answer.entry = unwrapItems(entry.toObject());
    return answer;
}

} // namespace cloudptzreq
