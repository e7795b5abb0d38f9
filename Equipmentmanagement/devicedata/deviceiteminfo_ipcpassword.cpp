#include "deviceiteminfo.h"

#include "zqappclosing.h"

#include <QDebug>
#include <QJsonArray>

namespace {

// The camera account whose password the device changes; the device knows no other for its IP channels.
const QString kCameraUser = QStringLiteral("admin");
// Device reasons are shown as they are, but never longer than this.
constexpr int kLongestReason = 256;
// More channels than any recorder has: a number beyond it is a caller's mistake, not a channel.
constexpr int kMostChannels = 1024;

bool succeeded(const QJsonObject &reply, int result)
{
    return result == 0 && reply.value(QLatin1String("result")).toString() == QLatin1String("success");
}

QString reasonOf(const QJsonObject &reply)
{
    const QJsonValue reason = reply.value(QLatin1String("reason"));
    return reason.isString() ? reason.toString().left(kLongestReason) : QString();
}

QJsonObject envelope(const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")}, {QStringLiteral("data"), data}};
}

}  // namespace

void DeviceIteminfo::WipedText::set(const QString &value)
{
    wipe();
    // A copy of its own, so the wipe reaches the only buffer this object holds.
    text = QString(value.constData(), value.size());
}

void DeviceIteminfo::WipedText::wipe()
{
    if (text.isDetached())
        text.fill(QChar(0));
    text.clear();
}

bool DeviceIteminfo::modifyIpcPassword(int channel, const QString &password)
{
    const int channels = int(qMin<quint32>(m_channelNum, kMostChannels));
    if (ipcPasswordPending() || !m_serial || m_protocol == ProtocolMedia || channel < 0 || channel >= channels ||
        password.isEmpty() || password.size() > kMaxIpcPasswordLength) {
        qInfo() << "DeviceIteminfo::modifyIpcPassword" << m_name << "channel" << channel << "not sent";
        return false;
    }
    m_ipcPassword.set(password);
    m_ipcPasswordChannel = channel;
    m_ipcPasswordStep = IpcPasswordKey;
    qInfo() << "DeviceIteminfo::modifyIpcPassword" << m_name << "channel" << channel + 1;
    const QJsonObject key = envelope(QJsonObject{{QStringLiteral("type"), QJsonArray{QStringLiteral("base_x_public")}}});
    postHttpRequest(QStringLiteral("/API/Maintenance/TransKey/Get"), key, kCmdIpcPasswordKey,
                    kIpcPasswordTimeoutSeconds);
    return true;
}

void DeviceIteminfo::ipcPasswordKeyAnswered(const QJsonObject &reply, int result)
{
    if (m_ipcPasswordStep != IpcPasswordKey)
        return;
    QJsonObject sealedData;
    zqdevsessionengine *engine = sessionEngine();
    const bool sealed = succeeded(reply, result) && engine &&
                        engine->doubleAuthData(kCameraUser, m_ipcPassword.text, reply, &sealedData) &&
                        sealedData.value(QLatin1String("base_enc_password")).isObject();
    m_ipcPassword.wipe();
    if (!sealed) {
        // No usable key (an empty "Key_lists" among others): the password is never sent in its place.
        qInfo() << "DeviceIteminfo::ipcPasswordKeyAnswered no transfer key from" << m_name << "result" << result;
        finishIpcPassword(false, reasonOf(reply));
        return;
    }
    const QJsonObject camera{{QStringLiteral("base_enc_password"), sealedData.value(QLatin1String("base_enc_password"))},
                             {QStringLiteral("username"), kCameraUser},
                             {QStringLiteral("protocol"), QStringLiteral("Private")}};
    const QJsonObject body = envelope(QJsonObject{
        {QStringLiteral("operation_type"), QStringLiteral("AddOrEditChannel")},
        {QStringLiteral("channel_info"), QJsonObject{{QStringLiteral("CH%1").arg(m_ipcPasswordChannel + 1), camera}}}});
    m_ipcPasswordStep = IpcPasswordSet;
    qInfo() << "DeviceIteminfo::ipcPasswordKeyAnswered sealed password of channel" << m_ipcPasswordChannel + 1 << "to"
            << m_name;
    postHttpRequest(QStringLiteral("/API/ChannelConfig/IPChannel/Set"), body, kCmdIpcPasswordSet,
                    kIpcPasswordTimeoutSeconds);
}

void DeviceIteminfo::ipcPasswordSetAnswered(const QJsonObject &reply, int result)
{
    if (m_ipcPasswordStep != IpcPasswordSet)
        return;
    const bool ok = succeeded(reply, result);
    finishIpcPassword(ok, ok ? QString() : reasonOf(reply));
}

void DeviceIteminfo::abandonIpcPassword()
{
    if (!ipcPasswordPending())
        return;
    m_ipcPassword.wipe();
    if (g_appClosing) {
        m_ipcPasswordStep = IpcPasswordIdle;
        return;
    }
    finishIpcPassword(false, QString());
}

void DeviceIteminfo::finishIpcPassword(bool ok, const QString &reason)
{
    const int channel = m_ipcPasswordChannel;
    m_ipcPassword.wipe();
    m_ipcPasswordStep = IpcPasswordIdle;
    m_ipcPasswordChannel = -1;
    qInfo() << "DeviceIteminfo::finishIpcPassword" << m_name << "channel" << channel + 1 << (ok ? "changed" : "refused")
            << reason;
    emit ipcPasswordFinished(channel, ok, reason);
}
