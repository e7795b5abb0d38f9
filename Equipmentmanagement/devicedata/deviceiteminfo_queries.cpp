#include "deviceiteminfo.h"

#include "zqappclosing.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <iterator>

namespace {

constexpr int kNoQueriesCustomer = 116;
constexpr int kDeviceNameCustomer = 48;
constexpr int kCloudBindInAccount = 5;

// Firmware checks of devices logging in together are spaced this far apart; other login modes wait a fixed time.
constexpr int kFirmwareCheckSpacingMs = 2000;
constexpr int kFirmwareCheckDelayMs = 6000;
constexpr int kStatusQueryDelayMs = 3000;
constexpr int kLockTickMs = 1000;

// Own-SDK queries after login: channel states (611), device status (610) and the parameter query 502.
constexpr int kQueryChannelStates = 611;
constexpr int kQueryDeviceStatus = 610;
constexpr int kParamQueryMessage = 502;
constexpr int kParamQueryType = 900;

constexpr int kLoginStateNotActivated = 15;
constexpr int kLoginStateDoubleCheck = 20;
constexpr int kLoginStateLocked = 12;
constexpr int kTextLocked = 1192;
constexpr int kTextUnknownState = 1006;

constexpr int kListColumnName = 2;
constexpr int kListColumnCloud = 8;
constexpr int kListWholeRow = -1;

// Texts of the login states 0 to 20; 12 (locked) takes its counts.
constexpr int kStateTexts[] = {66, 68, 67, 63, 298, 302, 313, 64, 287, 301, 95, 125, kTextLocked, 169, 171, 1693, 1745,
                               1749, 1750, 2031, 4166};

// The information a page may ask for by command number; the answers come back as SendHttpDevInfo.
struct InfoQuery
{
    int command;
    const char *path;
};
constexpr InfoQuery kInfoQueries[] = {
    {228, "/API/SystemInfo/Base/Get"},    {229, "/API/SystemInfo/Channel/Get"}, {230, "/API/SystemInfo/Record/Get"},
    {231, "/API/SystemInfo/Network/Get"}, {251, "/API/StorageConfig/Disk/Get"}, {321, "/API/SystemConfig/General/Get"},
};

// The latest scheduled firmware check of any device; never reset.
QDateTime &lastFirmwareCheck()
{
    static QDateTime when;
    return when;
}

// The "data" object of an answer that arrived as JSON; a failed transfer keeps what was there.
void keepData(const QJsonObject &reply, int result, QJsonObject &into)
{
    if (result == 0)
        into = reply.value(QStringLiteral("data")).toObject();
}

bool isErrorState(int state)
{
    return (state >= 5 && state <= 12) || state == 15 || state == 16 || state == 17 || state == 19 || state == 20;
}

}  // namespace

void DeviceIteminfo::QueryDevInfoByHttp(int command)
{
    QString path;
    for (const InfoQuery &query : kInfoQueries)
        if (query.command == command)
            path = QLatin1String(query.path);
    if (path.isEmpty() || !m_httpObj)
        return;
    const QJsonObject body{{QStringLiteral("version"), QStringLiteral("1.0")}, {QStringLiteral("data"), QJsonObject()}};
    postHttpRequest(path, body, command, kDefaultApiTimeoutSeconds);
}

void DeviceIteminfo::queryHttpInfo(int command)
{
    if (g_appClosing || !m_httpObj || m_protocol == ProtocolMedia)
        return;
    if (command == 0)
        postHttpRequest(QStringLiteral("/API/SystemInfo/Base/Get"), QJsonObject(), 0, kDefaultApiTimeoutSeconds);
    else if (command == 236)
        postHttpRequest(QStringLiteral("/API/SystemConfig/User/Get"), QJsonObject(), 236, kDefaultApiTimeoutSeconds);
}

void DeviceIteminfo::queryDevInfo(bool &changed)
{
    zqClientConfig *config = zqClientConfig::instance();
    if (config->isCustomer(kNoQueriesCustomer))
        return;
    if (m_queryAfterLogin) {
        emit ownSdkSimpleQuery(kQueryChannelStates);
        emit ownSdkSimpleQuery(kQueryDeviceStatus);
        emit ownSdkParamQuery(kParamQueryMessage, paramQueryText());
    }
    sendFirmwareCheckLater();
    if (readUserConfigBool(config->synchronize))
        emit queryChnOSD(1);
    m_queryAfterLogin = false;

    const FaceAbilities face = faceAbilities();
    bool faceConfig = false;
    if (face.configEx || face.ieDownSnap || face.humanVehicleSearch) {
        if (!m_faceParamHandle && m_protocol == ProtocolMedia)
            emit startHumanFaceRemoteParam();
        m_ieDownSnapSupport = face.ieDownSnap;
        faceConfig = face.configEx;
    } else {
        m_ieDownSnapSupport = false;
    }
    if (faceConfig != m_faceConfigSupport) {
        m_faceConfigSupport = faceConfig;
        changed = true;
    }
}

QString DeviceIteminfo::paramQueryText()
{
    const QJsonObject data{{QStringLiteral("bQuerySecondParam"), false}};
    const QJsonObject query{{QStringLiteral("message"), kParamQueryMessage},
                            {QStringLiteral("type"), kParamQueryType},
                            {QStringLiteral("data"),
                             QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))}};
    return QString::fromUtf8(QJsonDocument(query).toJson(QJsonDocument::Compact));
}

// The one place that reads the ability model for the face features.
DeviceIteminfo::FaceAbilities DeviceIteminfo::faceAbilities() const
{
    return FaceAbilities{m_supportFaceOP, false, false};
}

void DeviceIteminfo::sendFirmwareCheckLater()
{
    int delayMs = kFirmwareCheckDelayMs;
    if (g_loginMode == kLocalLoginMode) {
        const QDateTime now = QDateTime::currentDateTime();
        QDateTime &last = lastFirmwareCheck();
        if (last.isValid() && last.msecsTo(now) < kFirmwareCheckSpacingMs) {
            last = last.addMSecs(kFirmwareCheckSpacingMs);
            delayMs = int(qMax<qint64>(0, now.msecsTo(last)));
        } else {
            last = now;
            emit checkFirmwareNow();
            return;
        }
    }
    if (!m_autoCheckTimer) {
        m_autoCheckTimer = new QTimer(this);
        m_autoCheckTimer->setSingleShot(true);
        connect(m_autoCheckTimer, &QTimer::timeout, this, [this] {
            if (!g_appClosing)
                emit checkFirmwareNow();
        });
    }
    m_autoCheckTimer->start(delayMs);
}

void DeviceIteminfo::queryDevStatusReq()
{
    if (!m_statusTimer) {
        m_statusTimer = new QTimer(this);
        m_statusTimer->setSingleShot(true);
        m_statusTimer->setInterval(kStatusQueryDelayMs);
        connect(m_statusTimer, &QTimer::timeout, this, [this] {
            if (g_appClosing || !m_conn)
                return;
            qDebug("DeviceIteminfo::queryDevStatusReq timer query");
            emit ownSdkSimpleQuery(kQueryDeviceStatus);
        });
    }
    if (!m_statusTimer->isActive()) {
        m_statusTimer->start();
        qDebug("DeviceIteminfo::queryDevStatusReq query dev status");
    }
}

void DeviceIteminfo::setCloudBindState(int state)
{
    if (state == m_cloudBindState)
        return;
    m_cloudBindState = state;
    emit deviceRowChanged(this, kListColumnCloud);
    if (!zqClientConfig::instance()->isCustomer(kDeviceNameCustomer) || !isOnline() || state != kCloudBindInAccount ||
        g_appClosing)
        return;
    if (m_httpObj && m_protocol != ProtocolMedia)
        QueryDevInfoByHttp(321);
    else if (m_conn)
        emit ownSdkParamQuery(kParamQueryMessage, paramQueryText());
}

void DeviceIteminfo::adoptDeviceName(const QString &name)
{
    if (name.isEmpty() || name == m_name)
        return;
    m_name = name;
    // The device list makes the name unique, stores the row and renames the device's group.
    emit deviceNameAdopted(qint64(m_id), name);
    emit deviceRowChanged(this, kListColumnName);
}

QString DeviceIteminfo::getConnectStatusText() const
{
    if (m_nConnStatus == kLoginStateLocked)
        return getLangText(kTextLocked).arg(m_loginLimitCount, m_lockSeconds);
    if (m_nConnStatus < 0 || m_nConnStatus >= int(std::size(kStateTexts)))
        return getLangText(kTextUnknownState);
    return getLangText(kStateTexts[m_nConnStatus]);
}

QString DeviceIteminfo::getConnectErrorText() const
{
    return isErrorState(m_nConnStatus) ? getConnectStatusText() : QString();
}

void DeviceIteminfo::startLockCountdown()
{
    if (!m_lockTimer) {
        m_lockTimer = new QTimer(this);
        connect(m_lockTimer, &QTimer::timeout, this, &DeviceIteminfo::lockTick);
    }
    m_lockTimer->start(kLockTickMs);
}

void DeviceIteminfo::handleFirstLogin(const QJsonObject &info)
{
    m_activationPwd = info.value(QStringLiteral("activation_pwd")).toBool();
    m_synActivationPwd = info.value(QStringLiteral("syn_activation_pwd_enable")).toBool();
    m_hasDefaultConnectPwd = info.value(QStringLiteral("bHas_default_connect_pwd")).toBool();
    if (!isAccountLoginMode())
        emit encInitPasswordApi(m_passwordEnc);
    m_firstLogin = true;
    setLoginState(kLoginStateNotActivated);
    m_connected = false;
    emit sendConnectStatus(m_nConnStatus, false, m_loginType);
}

void DeviceIteminfo::handleDoubleCheck(const QJsonObject &check)
{
    m_groupMembers.clear();
    const QJsonArray members = check.value(QStringLiteral("data")).toObject().value(QStringLiteral("group_members")).toArray();
    for (const QJsonValue &member : members)
        if (member.isString())
            m_groupMembers << member.toString();
    if (m_connected) {
        m_connected = false;
        m_firstLogin = false;
    }
    setLoginState(kLoginStateDoubleCheck);
    const QJsonObject info = check.value(QStringLiteral("info")).toObject();
    if (info.value(QStringLiteral("ip")).isString())
        m_realIp = info.value(QStringLiteral("ip")).toString();
    if (info.contains(QStringLiteral("port")))
        m_realPort = info.value(QStringLiteral("port")).toVariant().toInt();
    const QString protocol = info.value(QStringLiteral("protocol")).toString();
    const int kinds[] = {ProtocolHttp, ProtocolHttps, ProtocolMedia};
    const QString words[] = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("media")};
    for (int i = 0; i < 3; ++i) {
        if (protocol == words[i]) {
            m_loginPortType = kinds[i];
            m_protocol = kinds[i];
        }
    }
    emit sendConnectStatus(m_nConnStatus, false, m_loginType);
    emit webConnectstatus(m_nConnStatus);
}

// Parsers of the answers the session asks for after login. Device answers are untrusted: every field is
// type-checked, and only what the session itself uses is kept.
void DeviceIteminfo::analyzeinformation(const QJsonObject &reply, int result)
{
    if (result != 0 || reply.value(QStringLiteral("result")).toString() != QLatin1String("success"))
        return;
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonValue version = data.value(QStringLiteral("software_version"));
    if (version.isString())
        m_version = version.toString();
    const QString p2p = data.value(QStringLiteral("p2p_id")).toString();
    if (m_loginType == 0 && !p2p.isEmpty() && p2p != m_p2pId)
        m_p2pId = p2p;
    if (!m_p2pId.isEmpty())
        m_hasP2pId = true;
    const QString name = data.value(QStringLiteral("device_name")).toString();
    if (zqClientConfig::instance()->isCustomer(kDeviceNameCustomer) && m_cloudBindState == kCloudBindInAccount)
        adoptDeviceName(name);
    else if (m_name.isEmpty())
        m_name = name;
}

void DeviceIteminfo::analysisDevSystemConfigInfo(const QJsonObject &reply, int result)
{
    if (result != 0)
        return;
    m_deviceUsers.clear();
    const QJsonValue list = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("user_info"));
    for (const QJsonValue &user : list.toArray())
        if (user.toObject().value(QStringLiteral("username")).isString())
            m_deviceUsers << user.toObject().value(QStringLiteral("username")).toString();
}

void DeviceIteminfo::analysisDiskInfo(const QJsonObject &reply, int result) { keepData(reply, result, m_diskInfo); }

void DeviceIteminfo::analysisArmInfo(const QJsonObject &reply, int result) { keepData(reply, result, m_armInfo); }

void DeviceIteminfo::devicePageSlot(const QJsonObject &reply, int result) { keepData(reply, result, m_devicePage); }

void DeviceIteminfo::channelConfigSlot(const QJsonObject &reply, int result)
{
    keepData(reply, result, m_channelConfig);
}

void DeviceIteminfo::analysisChannelNameRange(const QJsonObject &reply, int result)
{
    if (result != 0)
        return;
    const QJsonValue max = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("max_len"));
    if (max.isDouble())
        m_osdNameMaxLength = qBound(0, max.toInt(), 1024);
}

QString DeviceIteminfo::getLoginFailText() const
{
    constexpr int kLockedText = 1192;
    switch (m_nConnStatus) {
    case 5: return getLangText(302);
    case 6: return getLangText(313);
    case 7: return getLangText(64);
    case 8: return getLangText(287);
    case 9: return getLangText(301);
    case 10: return getLangText(95);
    case 11: return getLangText(125);
    case 12: return getLangText(kLockedText).arg(m_loginLimitCount, m_lockSeconds);
    case 15: return getLangText(1693);
    case 16: return getLangText(1745);
    case 17: return getLangText(1749);
    case 19: return getLangText(2031);
    case 20: return getLangText(4166);
    default: return QString();
    }
}
