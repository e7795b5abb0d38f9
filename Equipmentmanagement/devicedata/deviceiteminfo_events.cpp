#include "deviceiteminfo.h"

#include "qdatabaseevent.h"
#include "qdevdataevent.h"
#include "zqappclosing.h"
#include "zqdevparamwrap.h"
#include "zqeventtypes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>

namespace {
constexpr int kChannelNameMessage = 573;
constexpr int kDeviceParamSetMessage = 502;
constexpr int kUpgradeInfoMessage = 626;
constexpr int kUpgradeInfoEvent = 1038;
constexpr int kNameAdoptFlag = 48;
constexpr int kMaxNameLength = 64;
constexpr int kLoginRangeKind = 8;
constexpr int kLightAudioKind = 13;

QObject *s_faceAlarm = nullptr;
QObject *s_picturePlayback = nullptr;

// Kinds of the named JSON messages of event 1044; other names reach nobody.
int namedMessageKind(const QString &name)
{
    if (name == QLatin1String("ZQSDKChannelStatusEx"))
        return 1;
    if (name == QLatin1String("TNSDKSwitchAlarmStatusEx"))
        return 3;
    if (name == QLatin1String("MsgHttpLoginRangeInfo"))
        return 8;
    if (name == QLatin1String("MsgAlarmJsonInfo"))
        return 9;
    return -1;
}

// A key counts as present when it holds a value other than null.
bool present(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}
} // namespace

void DeviceIteminfo::customEvent(QEvent *event)
{
    if (g_appClosing)
        return;
    const int type = int(event->type());
    // The channel insert's result arrives whether or not a session runs, so no stored row is left without
    // its node.
    if (type == zqDbEvent::kChannels) {
        auto *result = static_cast<QDataBaseEvent *>(event);
        if (result->operation() != zqDbEvent::kAdd)
            return;
        if (!result->success())
            qWarning() << "DeviceIteminfo::customEvent" << "channel insert failed for dev" << m_id;
        const QList<zqchanneldata *> channels = m_newChannels;
        m_newChannels.clear();
        if (!channels.isEmpty())
            handNewChannels(channels);
        return;
    }
    if (!m_conn)
        return;
    if (type == zqEventType::kLoginStatus)
        handleLoginStatus(static_cast<QDevDataEvent *>(event));
    else
        handleDeviceEvent(event);
}

void DeviceIteminfo::handleDeviceEvent(QEvent *event)
{
    switch (int(event->type())) {
    case zqEventType::kAlarm: {
        auto *alarm = static_cast<QAlaramEvent *>(event);
        if (m_connected) {
            if (m_paramWrap)
                m_paramWrap->inputStrcut(alarm->alarmType(), alarm->data(), alarm->length());
            emit AlarmRptSgl(quint16(alarm->alarmType()), const_cast<char *>(alarm->data()), uint(alarm->length()));
        }
        break;
    }
    case zqEventType::kParamQuery: {
        auto *answer = static_cast<QDevDataEvent *>(event);
        if (answer->value1() == kChannelNameMessage) {
            parseChannelNames(answer->bytes());
            break;
        }
        handleDeviceInfoAnswer(QJsonDocument::fromJson(answer->bytes()).object());
        break;
    }
    case zqEventType::kParamSet: {
        auto *answer = static_cast<QDevDataEvent *>(event);
        if (answer->value1() == kChannelNameMessage)
            qInfo() << "DeviceIteminfo::customEvent" << (answer->value2() == 0 ? "set msg suceess" : "set msg failed");
        else if (answer->value1() == kDeviceParamSetMessage)
            nameSetAnswered(answer->value2() == 0);
        break;
    }
    case zqEventType::kFaceParam:
        handleDeviceApiMessage(static_cast<QDevDataEvent *>(event));
        break;
    case kUpgradeInfoEvent: {
        auto *answer = static_cast<QDevDataEvent *>(event);
        if (answer->value1() != kUpgradeInfoMessage)
            break;
        const QJsonDocument doc = QJsonDocument::fromJson(answer->bytes());
        if (doc.isObject())
            emit FtpUpgradeData(doc.object());
        break;
    }
    case zqEventType::kDeviceMessage: {
        auto *message = static_cast<QDevDataEvent *>(event);
        const int kind = namedMessageKind(message->name());
        if (kind < 0)
            break;
        const QJsonObject object = QJsonDocument::fromJson(message->bytes()).object();
        if (object.isEmpty())
            break;
        dispatchDevMessage(kind, object);
        break;
    }
    default:
        break;
    }
}

void DeviceIteminfo::handleDeviceInfoAnswer(const QJsonObject &answer)
{
    if (answer.isEmpty())
        return;
    const QString p2pId = answer.value(QStringLiteral("P2pUID")).toString().left(kMaxNameLength);
    const QString name = answer.value(QStringLiteral("DeviceName")).toString().left(kMaxNameLength);
    bool adopted = false;
    if (customerFlag(kNameAdoptFlag)) {
        adoptDeviceName(name);
        adopted = true;
    }
    if (!adopted && m_name.isEmpty())
        m_name = name;
    m_version = answer.value(QStringLiteral("SoftwareVer")).toString().left(kMaxNameLength);
    compareVersion();
    m_equipmentType = answer.value(QStringLiteral("DeviceType")).toString().left(kMaxNameLength);
    if (m_loginType == 0 && !p2pId.isEmpty() && p2pId != m_p2pId) {
        m_p2pId = p2pId;
        m_hasP2pId = true;
    }
    if (!m_p2pId.isEmpty())
        m_hasP2pId = true;
    emit updateChannelNumAndDevType(this, true);
}

void DeviceIteminfo::handleDeviceApiMessage(QDevDataEvent *event)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(event->bytes(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject message = doc.object();
    const QJsonObject data = message.value(QStringLiteral("data")).toObject();
    const QString msgId = data.value(QStringLiteral("MsgId")).toString();
    if (message.value(QStringLiteral("status")).toString() == QLatin1String("fail"))
        emit AttendanceSearchFail();
    const bool hasMsgType = present(message, "msgType");
    if (hasMsgType && message.value(QStringLiteral("msgType")).toString() == QLatin1String("getFtpUpgradeInfo")) {
        emit FtpUpgradeData(message);
        return;
    }
    if (hasMsgType && msgId.contains(QLatin1String("VMS")) &&
        forwardAiMessage(event, msgId))
        return;
    if (present(message, "status")) {
        m_faceLinkStatus = message;
        emit faceLinkStatus(message);
        return;
    }
    if (hasMsgType && msgId.contains(QLatin1String("PicPlayBack"))) {
        qInfo() << "PicPlayBack";
        if (s_picturePlayback)
            QCoreApplication::sendEvent(s_picturePlayback, event);
        return;
    }
    emit faceWebParam(event);
}

void DeviceIteminfo::setFaceAlarmReceiver(QObject *receiver) { s_faceAlarm = receiver; }

void DeviceIteminfo::setPicturePlaybackReceiver(QObject *receiver) { s_picturePlayback = receiver; }

bool DeviceIteminfo::forwardAiMessage(QDevDataEvent *event, const QString &msgId)
{
    if (!m_faceOperate)
        return false;
    QObject *target = msgId.contains(QLatin1String("Alarm")) ? s_faceAlarm : m_faceOperate.data();
    if (target)
        QCoreApplication::sendEvent(target, event);
    return true;
}

void DeviceIteminfo::dispatchDevMessage(int kind, const QJsonObject &message)
{
    // Channel status, switch alarms and JSON alarm lists are parsed by the pushed-message handling.
    if (kind == kLoginRangeKind) {
        parseLoginRange(message);
    } else if (kind == kLightAudioKind) {
        const QJsonValue ch = message.value(QLatin1String("chNum"));
        const QJsonValue state = message.value(QLatin1String("Floodlight_AudioAlarm"));
        if (ch.isDouble() && state.isObject() && ch.toInt(-1) >= 0 && ch.toInt(-1) < 1024)
            emit chLightAudioStatusChanged(ch.toInt(), state.toObject());
    }
}
