#include "deviceiteminfo.h"

#include "qdevdataevent.h"
#include "tnnetworkserial.h"
#include "zqappclosing.h"
#include "zqchanneldata.h"
#include "zqdevparamwrap.h"
#include "zqeventtypes.h"
#include "zqloginmode.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

// The login account's channel permissions from the login reply; missing keys and words count as 0.
DeviceIteminfo::Permission readPermission(const QJsonObject &info)
{
    static const char *const flags[] = {"UserPreview", "UserPlayBack", "UserPtzControl", "UserBackup"};
    static const char *const masks[] = {"PreviewChannel", "PlayBackChannel", "PtzControlChannel", "BackupChannel"};
    static const char *const extensions[] = {"PreviewChannel_EX", "PlayBackChannel_EX", "PtzControlChannel_Ex",
                                             "BackupChannel_EX"};
    const auto word = [](const QJsonValue &v) {
        return v.isDouble() ? quint32(qBound(0.0, v.toDouble(), 4294967295.0)) : 0u;
    };
    DeviceIteminfo::Permission p;
    for (int kind = 0; kind < 4; ++kind) {
        p.enabled[kind] = word(info.value(QLatin1String(flags[kind]))) != 0;
        p.mask[kind] = word(info.value(QLatin1String(masks[kind])));
        const QJsonArray list = info.value(QLatin1String(extensions[kind])).toArray();
        // A 256-channel device needs 7 words past the first mask.
        for (int i = 0; i < list.size() && i < 8; ++i)
            p.extension[kind].append(word(list.at(i)));
    }
    return p;
}
constexpr int kReloginDelayMs = 3000;
constexpr int kRequestTimeoutSeconds = 60;
constexpr int kWebLogoutTimeoutSeconds = 5;
constexpr int kWebLogoutCommand = 226;
constexpr int kCustomerDdnsFlag = 1;
constexpr int kRelayStreamFlag = 2;
constexpr int kOemFromKindFlag = 53;
constexpr int kNoFaceStartFlag = 116;
constexpr int kDelayedOfflineAlarmMs = 24 * 60 * 60 * 1000;
constexpr int kPostDataFlag = 117;
constexpr int kHttpsInAutoFlag = 113;
const char *const kCustomerDdns = "ddns.partner-plarix.net";
// Longest text kept from a device's login answer; longer ones are cut.
constexpr int kMaxAnswerText = 4096;
constexpr int kMaxShortText = 256;

// The states of the status texts; "close" is counted before it gets here.
const QHash<QString, int> &statusStates()
{
    static const QHash<QString, int> states = {
        {QStringLiteral("connecting"), 0},
        {QStringLiteral("success"), 1},
        {QStringLiteral("close"), 2},
        {QStringLiteral("connect fail"), 2},
        {QStringLiteral("unknown error"), 3},
        {QStringLiteral("user logined"), 4},
        {QStringLiteral("user or password error"), 5},
        {QStringLiteral("user no right"), 6},
        {QStringLiteral("ip filter"), 7},
        {QStringLiteral("max user"), 8},
        {QStringLiteral("http have login"), 8},
        {QStringLiteral("user disabled"), 9},
        {QStringLiteral("force change password"), 10},
        {QStringLiteral("force close brower"), 11},
        {QStringLiteral("forbidden ip"), 12},
        {QStringLiteral("p2p mode"), 13},
        {QStringLiteral("relay mode"), 14},
        {QStringLiteral("first_login_flag"), 15},
        {QStringLiteral("login_failed_or_block"), 16},
        {QStringLiteral("illegal_param"), 17},
        {QStringLiteral("lan mode"), 18},
        {QStringLiteral("disable media in auto mode"), 19},
        {QStringLiteral("need_double_check"), 20},
    };
    return states;
}

// Failures after which the adapter would only repeat the refusal: the session ends at once.
bool endsSession(int state)
{
    return state == 5 || state == 6 || state == 9 || state == 11 || state == 12 || state == 16 || state == 19;
}

QString bounded(const QJsonValue &value, int limit = kMaxShortText) { return value.toString().left(limit); }

QString registerUid()
{
    static const QString uid = QUuid::createUuid().toString();
    return uid;
}

QString hexWord(const QJsonValue &value) { return QString::number(quint32(value.toVariant().toLongLong()), 16); }
} // namespace

// ---- Login and logout ----------------------------------------------------------------------------------------

QJsonObject DeviceIteminfo::buildLoginJson(const QString &idOverride, const QJsonObject &postData)
{
    QJsonObject json;
    if (customerFlag(kOemFromKindFlag))
        m_oemType = m_factoryType == 6 ? 4 : m_factoryType == 7 ? 10 : 0;
    json.insert(QStringLiteral("oem type"), m_oemType >= 0 && m_oemType < kOemTypeCount
                                                ? oemTypeTable().at(m_oemType)
                                                : QStringLiteral("default"));
    json.insert(QStringLiteral("remote_terminal_info"), QStringLiteral("VMS"));
    json.insert(QStringLiteral("user"), m_user);
    json.insert(QStringLiteral("password"), m_password);
    QString ipOrId;
    if (m_loginType != 0) {
        ipOrId = idOverride.isEmpty() ? m_p2pId : idOverride;
    } else {
        m_address = normalizeIpv4Address(m_address);
        ipOrId = m_address;
    }
    json.insert(QStringLiteral("ip or id"), ipOrId.left(kMaxIdLength));
    json.insert(QStringLiteral("p2p type"), m_loginType >= 0 && m_loginType < kP2pTypeCount
                                                ? p2pTypeTable().at(m_loginType)
                                                : QStringLiteral("ip"));
    if (customerFlag(kCustomerDdnsFlag))
        m_ddnsServer = QLatin1String(kCustomerDdns);
    json.insert(QStringLiteral("ddns id server addr"), m_ddnsServer);

    if (getSdkType() != 0) {
        json.insert(QStringLiteral("media port"), int(m_port));
    } else {
        QString protocol;
        int port = 0;
        switch (m_loginPortType) {
        case ProtocolHttp:
            protocol = QStringLiteral("http");
            port = m_webPort;
            break;
        case ProtocolHttps:
            protocol = QStringLiteral("https");
            port = m_webPort;
            break;
        case ProtocolMedia:
            protocol = QStringLiteral("media");
            port = m_mediaPort;
            break;
        default:
            if (customerFlag(kHttpsInAutoFlag))
                protocol = m_webPort == 443 ? QStringLiteral("https") : QStringLiteral("http");
            else
                protocol = QStringLiteral("auto");
            port = m_webPort;
            if (m_webPort != 0)
                m_port = m_webPort;
            json.insert(QStringLiteral("disable_media_in_auto_mode"), false);
            json.insert(QStringLiteral("enable_new_cgi_check"), true);
            break;
        }
        if (port == 0 && m_port != 0)
            port = m_port;
        json.insert(QStringLiteral("real_protocol"), protocol);
        json.insert(QStringLiteral("media port"), port);
        qInfo() << "login real protocolType:" << protocol << "login real port:" << port << "login real ip:"
                << m_address;
    }
    json.insert(QStringLiteral("register_uid"), registerUid());
    const QJsonObject subscribe{
        {QStringLiteral("ext_data"),
         QJsonObject{{QStringLiteral("subscribe_type"),
                      QJsonArray{QJsonObject{{QStringLiteral("event"), QJsonArray{QStringLiteral("all")}}},
                                 QJsonObject{{QStringLiteral("aipushpic"), QJsonArray{QStringLiteral("all")}}}}}}}};
    json.insert(QStringLiteral("event_check_ext_data"),
                QString::fromUtf8(QJsonDocument(subscribe).toJson(QJsonDocument::Compact)));
    if (customerFlag(kPostDataFlag)) {
        QJsonObject post = postData;
        post.insert(QStringLiteral("double_check_flag"), true);
        json.insert(QStringLiteral("login_post_data_json"),
                    QString::fromUtf8(QJsonDocument(post).toJson(QJsonDocument::Compact)));
    }
    return json;
}

void DeviceIteminfo::login(int ignored, bool queryAfterLogin, const QString &idOverride, const QJsonObject &postData)
{
    Q_UNUSED(ignored)
    if (!m_mayLogin || m_factoryType == kCloudSdk)
        return;
    // A login never replaces a running session; a fresh one goes through ResetLoginCurDev.
    if (m_conn || g_appClosing)
        return;
    zqdevsessionengine *engine = sessionEngine();
    if (!engine) {
        qWarning() << "DeviceIteminfo::login" << "no session engine for dev ip" << m_address;
        return;
    }
    m_version.clear();
    m_queryAfterLogin = queryAfterLogin;
    const QJsonObject json = buildLoginJson(idOverride, postData);
    qInfo() << "ddns id server addr:" << json.value(QStringLiteral("ddns id server addr")).toString()
            << "p2p type:" << json.value(QStringLiteral("p2p type")).toString()
            << "id:" << json.value(QStringLiteral("ip or id")).toString();
    if (!engine->login(*this, QJsonDocument(json).toJson(QJsonDocument::Compact)))
        qWarning() << "DeviceIteminfo::login" << "the adapter refused the login of" << m_address;
    if (g_loginMode == kLocalLoginMode)
        emit deviceGroupChanged(this);
    qInfo() << "DeviceIteminfo::login" << "dev ip" << m_address;
}

void DeviceIteminfo::logout(bool bDelayLogin, bool resetRecoverPwd, bool bNeedChange, bool resetState)
{
    emit apiDeviceMarkChanged(this, false);
    m_connected = false;
    m_relayMode = 0;
    if (customerFlag(kRelayStreamFlag))
        emit setRelayModeStream(false);
    qInfo() << "DeviceIteminfo::logout" << "VMS out forwarding mode";
    m_ftpUpgradeSupport = 0;
    emit deviceRowChanged(this, 14);
    m_connIcon = 1;
    emit sendSwitchStatus(2);
    // Windows showing the device drop their sessions before the adapter goes.
    emit DevLogout(qulonglong(m_id), -1);
    const void *adapter = m_conn.data();
    if (zqdevsessionengine *engine = sessionEngine())
        engine->logout(*this);
    // The session's queued requests die with it; a page's direct requests are the engine's to cancel.
    if (m_serial)
        m_serial->clear();
    // A dropped second authorisation takes its password with it.
    dropDoubleAuthPassword();
    // So does a camera password change under way; its requests went with the queue.
    abandonIpcPassword();
    qInfo() << "DeviceIteminfo::logout" << "logout dev:" << m_name << "ID:" << m_id << "ip" << m_address << adapter;
    if (resetState && m_nConnStatus != StateLoggedOut) {
        m_nConnStatus = StateLoggedOut;
        emit deviceRowChanged(this, -1);
    }
    if (m_paramWrap)
        m_paramWrap->setAllChState(zqdevparamwrap::ChStateUnknown);
    emit channelsOnlineChanged(this, false);
    if (g_loginMode == kLocalLoginMode) {
        emit editorChannelsOnlineChanged(this);
        emit deviceGroupChanged(this);
        emit deviceConnectStatusChanged(qulonglong(m_id));
    }
    if (bNeedChange)
        m_delayLogin = bDelayLogin;
    if (!g_appClosing && m_httpObj && sessionEngine())
        sessionEngine()->sendApi(*this, QStringLiteral("/API/Web/Logout"),
                                 QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")},
                                             {QStringLiteral("data"), QJsonObject()}},
                                 kWebLogoutCommand, kWebLogoutTimeoutSeconds);
    if (resetRecoverPwd) {
        m_supportRecoverPwd = 0;
        m_useRecoverPwd = 0;
        m_recover_password_show = false;
        if (!m_checkSelPortType) {
            m_protocol = ProtocolMedia;
            m_loginPortType = ProtocolAuto;
            m_webPort = 0;
            m_mediaPort = 0;
        }
        emit deviceRowChanged(this, -1);
    }
}

void DeviceIteminfo::webLogoutAnswered()
{
    if (g_loginMode != kLocalLoginMode || !m_delayLogin || g_appClosing)
        return;
    m_delayLogin = false;
    login(1, true);
}

void DeviceIteminfo::setCloudOnline(bool online)
{
    if (online == m_connected)
        return;
    m_connected = online;
    const int before = m_nConnStatus;
    if (online) {
        m_mayLogin = true;
        m_nConnStatus = StateOnline;
        m_connIcon = 0;
    } else {
        if (m_paramWrap)
            m_paramWrap->setAllChState(zqdevparamwrap::ChStateDeviceOffline);
        m_nConnStatus = StateLoggedOut;
        m_connIcon = 2;
    }
    if (m_nConnStatus != before)
        emit deviceRowChanged(this, -1);
    reportOnline(this);
}

void DeviceIteminfo::reportOnline(DeviceIteminfo *owner)
{
    emit channelsOnlineChanged(owner, true);
    emit deviceGroupChanged(owner);
    emit devicePreviewsRestart(owner);
    emit treeRefreshLater();
    emit deviceConnectStatusChanged(qulonglong(owner->m_id));
}

void DeviceIteminfo::ResetLoginCurDev(bool bDelayLogin, bool resetRecoverPwd, bool bNeedChange)
{
    if (g_appClosing)
        return;
    logout(bDelayLogin, resetRecoverPwd, bNeedChange, true);
    login(1, true);
}

void DeviceIteminfo::ResetLoginDev()
{
    if (g_appClosing || m_loginType == 0)
        return;
    qInfo() << "DeviceIteminfo::ResetLoginDev" << "re-register P2P dev";
    logout(false, false, true, true);
    login(1, true, m_realIpOrId);
}

void DeviceIteminfo::scheduleRelogin()
{
    if (!m_reloginTimer) {
        m_reloginTimer = new QTimer(this);
        m_reloginTimer->setSingleShot(true);
        m_reloginTimer->setInterval(kReloginDelayMs);
        connect(m_reloginTimer, &QTimer::timeout, this, &DeviceIteminfo::reloginNow, Qt::UniqueConnection);
    }
    if (!m_reloginTimer->isActive())
        m_reloginTimer->start();
}

void DeviceIteminfo::reloginNow()
{
    if (g_appClosing)
        return;
    logout(false, false, true, true);
    login(1, true);
}

void DeviceIteminfo::updateDevLoginStatus(QJsonObject obj)
{
    if (g_appClosing)
        return;
    const int limit = obj.value(QStringLiteral("loginlimitcount")).toInt();
    const int seconds = obj.value(QStringLiteral("times")).toInt();
    if (seconds <= 0)
        return;
    m_loginLimitCount = QString::number(limit);
    m_lockSeconds = QString::number(seconds);
    startLockCountdown();
    QCoreApplication::postEvent(this, new QDevDataEvent(zqEventType::kLoginStatus,
                                                        "{\n\t\"status\" : \"forbidden ip\"\n}", this));
}

void DeviceIteminfo::lockTick()
{
    const int left = m_lockSeconds.toInt();
    if (left <= 0) {
        m_lockTimer->stop();
        return;
    }
    m_lockSeconds = QString::number(left - 1);
    emit deviceRowChanged(this, -1);
}

void DeviceIteminfo::stopDevLockTimedown()
{
    if (m_lockTimer && m_lockTimer->isActive()) {
        m_lockTimer->stop();
        qInfo() << "DeviceIteminfo::stopDevLockTimedown" << "----:" << "stop";
    }
}

// ---- Status messages ---------------------------------------------------------------------------------------

void DeviceIteminfo::handleLoginStatus(QDevDataEvent *event)
{
    const QJsonObject message = QJsonDocument::fromJson(event->bytes()).object();
    const QString status = message.value(QStringLiteral("status")).toString();
    const QJsonObject info = message.value(QStringLiteral("info")).toObject();
    qInfo() << "DeviceIteminfo::customEvent" << "Address" << m_address << "Devconnstatus:" << status;
    qDebug().noquote() << "DeviceIteminfo::customEvent" << "login reply" << logSafe(message);
    updateLoginInfo(message);
    // The event's owner is the user value this object gave its adapter: never another object.
    DeviceIteminfo *owner = this;
    if (status == QLatin1String("success")) {
        updateInfoBySuccess(info, owner);
    } else if (status == QLatin1String("first_login_flag")) {
        handleFirstLogin(info);
    } else if (status == QLatin1String("need_double_check")) {
        const QJsonObject body =
            QJsonDocument::fromJson(message.value(QStringLiteral("http_body")).toString().toUtf8()).object();
        handleDoubleCheck(body);
    } else {
        updateInfoByOthers(status, owner);
    }
}

void DeviceIteminfo::updateLoginInfo(const QJsonObject &message)
{
    const QJsonValue vid = message.value(QStringLiteral("vid"));
    const QJsonValue pid = message.value(QStringLiteral("pid"));
    const QJsonValue gid = message.value(QStringLiteral("gid"));
    if (!vid.isNull() && !pid.isNull() && !gid.isNull()) {
        m_vpg = hexWord(vid) + QLatin1Char('_') + hexWord(pid) + QLatin1Char('_') + hexWord(gid);
        qInfo() << "DeviceIteminfo::updateLoginInfo" << "m_vpg:" << m_vpg;
    }
    const QJsonObject info = message.value(QStringLiteral("info")).toObject();
    if (info.isEmpty())
        return;
    const QString protocol = info.value(QStringLiteral("protocol")).toString();
    const int port = info.value(QStringLiteral("real_port")).toInt();
    if (port > 0 && port <= 65535) {
        updateDevKey();
        const QString oldKey = m_devKey;
        m_port = quint16(port);
        const QString newKey = devKeyNow();
        // The device list re-keys the device, or reports a duplicate; it never moves a password.
        if (newKey != oldKey)
            emit devKeyChanged(this, newKey, oldKey);
    }
    qInfo() << "real protocolType:" << protocol << "real port" << port
            << "real ip:" << info.value(QStringLiteral("ip")).toString();
    const bool validPort = port >= 0 && port <= 65535;
    if (protocol == QLatin1String("http") && validPort) {
        m_loginPortType = ProtocolHttp;
        m_webPort = quint16(port);
    } else if (protocol == QLatin1String("https") && validPort) {
        m_loginPortType = ProtocolHttps;
        m_webPort = quint16(port);
    } else if (protocol == QLatin1String("media") && validPort) {
        m_loginPortType = ProtocolMedia;
        m_mediaPort = quint16(port);
    }
    m_protocol = m_loginPortType == ProtocolAuto ? int(ProtocolMedia) : m_loginPortType;
    m_realIpOrId = bounded(info.value(QStringLiteral("real_ip_or_id")));
    m_realIp = bounded(info.value(QStringLiteral("ip")));
    m_realPort = info.value(QStringLiteral("port")).toInt();
    const bool apiDev = info.value(QStringLiteral("isApiDev")).toBool();
    if (apiDev) {
        m_token = bounded(info.value(QStringLiteral("token")), kMaxAnswerText);
        m_cookie = bounded(info.value(QStringLiteral("cookie")), kMaxAnswerText);
        m_passwordEnc = info.value(QStringLiteral("password_enc")).toInt();
        m_supportRecoverPwd = info.value(QStringLiteral("support_recover_password")).toInt();
        m_useRecoverPwd = info.value(QStringLiteral("use_recover_password")).toInt();
        if (info.value(QStringLiteral("device_type")).toString() == QLatin1String("IPC"))
            m_loginIpc = true;
        const QString user = bounded(info.value(QStringLiteral("username")));
        if (!user.isEmpty())
            m_user = user;
        m_recoverPwdNeedAuth = info.value(QStringLiteral("recover_password_need_authentication")).toBool();
        m_setRecoverPwdFlag = info.value(QStringLiteral("set_recover_password_flag")).toBool();
        m_setRecoverPwdEnable = info.value(QStringLiteral("set_recover_password_enable")).toBool();
        emit apiDeviceMarkChanged(this, true);
    }
    qInfo() << "isAPIDev:" << apiDev << "Address:" << m_address;
}

QString DeviceIteminfo::devKeyNow() const
{
    return toMd5Hex(getIpOrId() + QString::number(m_port) + m_user);
}

void DeviceIteminfo::updateDevKey()
{
    if (!m_devKey.isEmpty())
        return;
    m_devKey = devKeyNow();
    qInfo() << "getNormalDevkey11:" << m_devKey;
}

void DeviceIteminfo::setLoginState(int state)
{
    if (state == m_nConnStatus)
        return;
    m_nConnStatus = state;
    emit deviceRowChanged(this, -1);
}

void DeviceIteminfo::parseLoginRange(const QJsonObject &reply)
{
    const QJsonObject info = reply.value(QStringLiteral("info")).toObject();
    QJsonObject data;
    if (info.isEmpty()) {
        data = reply.value(QStringLiteral("data")).toObject();
    } else {
        data = QJsonDocument::fromJson(info.value(QStringLiteral("login_range_info")).toString().toUtf8())
                   .object()
                   .value(QStringLiteral("data"))
                   .toObject();
        m_realIpOrId = bounded(info.value(QStringLiteral("real_ip_or_id")));
        m_realIp = bounded(info.value(QStringLiteral("ip")));
        m_realPort = info.value(QStringLiteral("port")).toInt();
    }
    m_supportRecoverPwd = data.value(QStringLiteral("support_recover_password")).toBool();
    m_useRecoverPwd = data.value(QStringLiteral("use_recover_password")).toBool();
    m_passwordEnc = data.value(QStringLiteral("password_enc")).toBool();
    if (data.value(QStringLiteral("device_type")).toString() == QLatin1String("IPC"))
        m_loginIpc = true;
    const QJsonObject password = data.value(QStringLiteral("password")).toObject();
    m_pwdMaxLen = password.value(QStringLiteral("max_len")).toInt();
    m_pwdMinLen = password.value(QStringLiteral("min_len")).toInt();
    m_recoverPwdNeedAuth = data.value(QStringLiteral("recover_password_need_authentication")).toBool();
    m_setRecoverPwdFlag = data.value(QStringLiteral("set_recover_password_flag")).toBool();
    m_setRecoverPwdEnable = data.value(QStringLiteral("set_recover_password_enable")).toBool();
}

// ---- Login results -----------------------------------------------------------------------------------------

void DeviceIteminfo::updateInfoBySuccess(const QJsonObject &info, DeviceIteminfo *owner)
{
    if (!owner)
        owner = this;
    if (m_webOnly) {
        owner->m_connIcon = 0;
        emit webConnectstatus(1);
        return;
    }
    m_queryAfterLogin = true;
    emit upgradeOnline();
    emit loginSuccess();
    m_closeCount = 0;

    zqdevsessionengine::LoginFacts facts;
    if (zqdevsessionengine *engine = sessionEngine())
        engine->loginFacts(*this, facts);
    m_devInfo = facts.devInfo;
    m_permission = readPermission(m_devInfo);
    int channelNum = qMax(0, facts.channelNum);
    const int analogNum = qMax(0, facts.analogNum);
    m_sysChannelNum = quint32(qMax(0, m_devInfo.value(QStringLiteral("sys_channel_num")).toInt()));
    m_magicChannelNum = m_devInfo.value(QStringLiteral("magic_channel_num")).toInt();
    m_equipmentType = bounded(m_devInfo.value(QStringLiteral("device_type")));
    const int previousType = m_devType;
    m_devType = facts.devType;
    if (m_name.isEmpty())
        m_name = m_address.isEmpty() ? m_p2pId : m_address;
    const bool isApiDev = info.value(QStringLiteral("isApiDev")).toBool();
    qDebug().noquote() << "DeviceIteminfo::updateInfoBySuccess" << "ProductName"
                       << m_devInfo.value(QStringLiteral("ProductName")).toString() << logSafe(m_devInfo);

    if (m_equipmentType == QLatin1String("IP Speaker")) {
        m_devType = DevIpSpeaker;
    } else if (m_devType == DevDvr) {
        if (channelNum == 1)
            m_devType = DevIpc;
        else if (channelNum > 1 && m_magicChannelNum == -analogNum)
            m_devType = DevNvr;
    }
    // Compared after the folding above, so an unchanged device does not count as changed at every login.
    const bool typeChanged = m_devType != previousType;

    m_supportManualAlarm = false;
    m_supportGzip = false;
    m_devTypeNo = 0;
    m_supportAiCc = m_supportHeatMap = m_supportHumanVehicleSearch = m_supportFaceAttribute = false;
    m_supportAiPidLcd = m_supportFaceAttendance = m_supportCcScenario = m_supportRecordTag = false;
    m_supportSetMobiledev = m_supportEventchkSnap = m_supportDisarming = m_supportDisarmNewApi = false;
    m_supportMultiTypeRecognition = m_supportLicensePlate = false;
    m_aiPlaybackStreamType = 0;
    m_isDoorbell = false;
    m_ftpUpgradeSupport = 0;
    m_cloudId.clear();

    if (isApiDev) {
        readApiAbilities(info);
        m_mac = bounded(m_devInfo.value(QStringLiteral("mac_addr"))).replace(QLatin1Char(':'), QLatin1Char('-'));
        m_hasZeroChannel = m_devInfo.value(QStringLiteral("ZeroChFlag")).toBool();
    } else {
        m_devTypeNo = quint64(m_devInfo.value(QStringLiteral("dev_type")).toVariant().toULongLong());
        m_mac = bounded(m_devInfo.value(QStringLiteral("MacAddr"))).replace(QLatin1Char(':'), QLatin1Char('-'));
        m_hasZeroChannel = m_devInfo.value(QStringLiteral("ZeroChFlag")).toInt() == 1;
        if (m_hasZeroChannel) {
            ++channelNum;
            m_devInfo.insert(QStringLiteral("ChannelNum"), channelNum);
        }
        m_autoOpenPreview = true;
    }
    emit deviceRowChanged(this, m_autoOpenPreview ? 1 : 0);
    sendFirstRequests();
    if ((m_devType == DevIpc || channelNum == 1) && getSdkType() == 0 && !isCloudDevice())
        emit singleChannelMark(this);
    startAbilities(isApiDev);
    if (m_offlineAlarmTimer)
        m_offlineAlarmTimer->stop();

    m_onlineSinceAlarm = true;
    m_firstLogin = false;
    setLoginState(StateOnline);
    m_connected = true;
    emit sendSwitchStatus(0);
    m_everLoggedIn = true;
    m_offlineReported = false;
    owner->m_connIcon = 0;

    bool update = typeChanged;
    if (quint32(channelNum) == m_channelNum && quint32(analogNum) == m_analogNum) {
        runParameterQueries(update);
    } else {
        update = true;
        QList<int> indexes;
        for (int i = 0; i < channelNum; ++i)
            indexes << i;
        if (updateChannels(channelNum, analogNum, indexes))
            runParameterQueries(update);
    }
    emit updateChannelNumAndDevType(this, update);

    if (!customerFlag(kNoFaceStartFlag)) {
        if (m_supportEventchkSnap) {
            emit supportFaceAlarm();
        } else if (m_supportHumanVehicleSearch || m_supportLicensePlate) {
            if (!m_faceAlarmHandle && m_conn && sessionEngine())
                sessionEngine()->startFaceAlarmReport(*this);
            emit supportFaceAlarm();
        }
    }

    reportOnline(owner);
    m_lastLoginTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    emit sendConnectStatus(m_nConnStatus, false, m_loginType);
    emit webConnectstatus(m_nConnStatus);
    if (m_protocol == ProtocolMedia) {
        if (customerFlag(kRelayStreamFlag))
            m_deviceCustomer = 0;
        else
            getCustomerName();
    }
}

void DeviceIteminfo::readApiAbilities(const QJsonObject &info)
{
    const QJsonDocument deviceInfo =
        QJsonDocument::fromJson(info.value(QStringLiteral("device_info")).toString().toUtf8());
    const QJsonObject data = deviceInfo.object().value(QStringLiteral("data")).toObject();
    m_supportManualAlarm = data.value(QStringLiteral("device_preview_ability"))
                               .toArray()
                               .contains(QJsonValue(QStringLiteral("manual_alarm")));
    m_supportGzip = data.value(QStringLiteral("accepted_compress_encoding"))
                        .toArray()
                        .contains(QJsonValue(QStringLiteral("gzip")));
    if (deviceInfo.isObject()) {
        m_devTypeNo = quint64(data.value(QStringLiteral("dev_type")).toVariant().toULongLong());
        m_supportLicensePlate = data.value(QStringLiteral("support_license_plate")).toBool();
        qInfo() << "support_license_plate:" << m_supportLicensePlate;
    }
    const auto flag = [this](const char *key) { return m_devInfo.value(QLatin1String(key)).toBool(); };
    m_supportAiCc = flag("support_ai_cc");
    m_supportHeatMap = flag("support_heat_map");
    m_supportHumanVehicleSearch = flag("support_human_vehicle_search");
    m_supportFaceAttribute = flag("support_face_attribute");
    m_supportAiPidLcd = flag("support_ai_pidlcd");
    m_supportFaceAttendance = flag("support_face_attendance");
    m_supportCcScenario = flag("support_cc_scenario");
    m_supportRecordTag = flag("support_record_tag");
    m_supportSetMobiledev = flag("support_set_mobiledev");
    m_aiPlaybackStreamType = m_devInfo.value(QStringLiteral("client_ai_playback_streamtype")).toInt();
    m_supportEventchkSnap = flag("support_eventchk_snap");
    m_supportDisarming = flag("support_disarming");
    m_supportDisarmNewApi = flag("support_disarm_new_api");
    m_supportMultiTypeRecognition = flag("support_MultiTypeRecognition_search");
    m_autoOpenPreview = m_devInfo.contains(QStringLiteral("autoOpenPreview")) ? flag("autoOpenPreview") : true;
    m_cloudId = bounded(m_devInfo.value(QStringLiteral("cloud_id"))).toLower();
    // The code the device reports of itself is what an add to the account by static code sends.
    if (!isCloudDevice())
        m_cloudStaticCode = m_cloudId;
    m_cloudIsBound = flag("cloud_is_bound");
    m_isDoorbell = flag("is_doorbell_device");
    if (flag("support_ftp_upgrade")) {
        m_ftpUpgradeSupport = 2;
        emit deviceRowChanged(this, 14);
    }
}

void DeviceIteminfo::sendFirstRequests()
{
    if (g_appClosing)
        return;
    const QJsonObject versioned{{QStringLiteral("version"), QStringLiteral("1.0")},
                                {QStringLiteral("data"), QJsonObject()}};
    if (m_devType == DevPoeSwitch) {
        if (m_protocol != ProtocolHttps)
            return;
        queueRequest(QStringLiteral("/API/switch/SystemConfig/General/Get"), QJsonObject(), 238,
                     kRequestTimeoutSeconds);
        if (m_httpObj)
            queueRequest(QStringLiteral("/API/switch/SystemConfig/DateTime/Get"), QJsonObject(), 163,
                         kRequestTimeoutSeconds);
        return;
    }
    if (m_devType == DevIpSpeaker || !m_httpObj)
        return;
    queueRequest(QStringLiteral("/API/Login/DevicePage/Get"), versioned, 188, kRequestTimeoutSeconds);
    if (m_protocol != ProtocolMedia)
        queueRequest(QStringLiteral("/API/ChannelConfig/OSD/Range"),
                     QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")}}, 235, kRequestTimeoutSeconds);
    queryHttpInfo(0);
    queryHttpInfo(236);
    if (m_supportDisarming)
        queueRequest(m_supportDisarmNewApi ? QStringLiteral("/API/AlarmConfig/IPCDisarming/Get")
                                           : QStringLiteral("/API/AlarmConfig/Disarming/Get"),
                     versioned, 264, kRequestTimeoutSeconds);
    if (m_factoryType == 3 && m_devType == DevIpc)
        queryOnvifAbilitySetting();
}

void DeviceIteminfo::startOfflineAlarmTimer()
{
    if (!m_offlineAlarmTimer) {
        m_offlineAlarmTimer = new QTimer(this);
        m_offlineAlarmTimer->setInterval(kDelayedOfflineAlarmMs);
        connect(m_offlineAlarmTimer, &QTimer::timeout, this, [this] { emit offlineAlarm(this, m_offlineSince); });
    }
    // Every disconnection after a success starts a new day; a timer that runs already keeps its first time.
    if (!m_offlineAlarmTimer->isActive()) {
        m_offlineSince = QDateTime::currentDateTime();
        m_offlineAlarmTimer->start();
    }
}

void DeviceIteminfo::queueRequest(const QString &path, const QJsonObject &body, int command, int timeoutSeconds)
{
    postHttpRequest(path, body, command, timeoutSeconds);
}

void DeviceIteminfo::runParameterQueries(bool &changed)
{
    if (customerFlag(kNoFaceStartFlag))
        return;
    queryDevInfo(changed);
}

void DeviceIteminfo::updateInfoByOthers(const QString &status, DeviceIteminfo *owner)
{
    if (!owner)
        owner = this;
    if (m_nConnStatus == 8 || m_nConnStatus == StateNeedDoubleCheck)
        return;
    const bool isClose = status == QLatin1String("close");
    if (isClose) {
        if (m_everLoggedIn && m_connected)
            emit jsonAlarmLog(owner, QJsonObject{{QStringLiteral("logInfo"),
                                                  QJsonObject{{QStringLiteral("MainType"), 6},
                                                              {QStringLiteral("SubType"), 0},
                                                              {QStringLiteral("Operation"), 19}}}});
        // The first two closes in a row are a reconnect in progress, not yet an offline device.
        if (++m_closeCount < 3) {
            setLoginState(StateConnecting);
            return;
        }
        m_closeCount = 0;
    } else if (status != QLatin1String("connecting")) {
        m_closeCount = 0;
    }
    const auto found = statusStates().constFind(status);
    if (found == statusStates().constEnd())
        return;
    const int state = found.value();
    if (status == QLatin1String("p2p mode") || status == QLatin1String("lan mode")) {
        m_relayMode = 0;
    } else if (status == QLatin1String("relay mode")) {
        m_relayMode = 1;
        if (customerFlag(kRelayStreamFlag))
            emit setRelayModeStream(true);
        qInfo() << "VMS in forwarding mode";
    } else if (status == QLatin1String("connecting")) {
        qInfo() << "VMS Connecting";
    }
    setLoginState(state);
    if (state != 13 && state != 14 && state != 18) {
        owner->m_connIcon = 2;
        if (m_onlineSinceAlarm && (isClose || status == QLatin1String("login_failed_or_block") ||
                                   status == QLatin1String("connect fail"))) {
            m_onlineSinceAlarm = false;
            if (customerFlag(kNoFaceStartFlag))
                startOfflineAlarmTimer();
            else
                emit offlineAlarm(this, QDateTime::currentDateTime());
        }
        emit sendSwitchStatus(2);
        if (endsSession(state))
            logout(false, false, false, false);
        if (!m_offlineReported) {
            emit channelsOnlineChanged(owner, false);
            emit editorChannelsOnlineChanged(owner);
            emit deviceConnectStatusChanged(qulonglong(owner->m_id));
            emit deviceGroupChanged(owner);
            m_offlineReported = true;
        }
        if (m_connected) {
            m_firstLogin = false;
            m_connected = false;
        }
    }
    emit sendConnectStatus(m_nConnStatus, m_everLoggedIn, m_loginType);
    emit webConnectstatus(m_nConnStatus);
}

// ---- Channels ------------------------------------------------------------------------------------------------

bool DeviceIteminfo::updateChannels(int channelNum, int analogNum, const QList<int> &indexes)
{
    m_newChannels.clear();
    QList<int> keep;
    for (int index : indexes)
        if (!m_channelMap.contains(index))
            keep << index;
    for (auto it = m_channelMap.begin(); it != m_channelMap.end();) {
        if (indexes.contains(it.key())) {
            ++it;
            continue;
        }
        zqchanneldata *channel = it.value();
        it = m_channelMap.erase(it);
        m_channels.removeAll(channel);
        // A node in the tree goes with the tree's deletion; one the tree never took is ours.
        const bool ours = m_ownedChannels.removeAll(channel) > 0;
        m_newChannels.removeAll(channel);
        emit channelRemoved(this, channel->m_id);
        if (ours)
            delete channel;
    }
    m_analogNum = quint32(qMax(0, analogNum));
    m_channelNum = quint32(qMax(0, channelNum));
    for (int index : qAsConst(keep)) {
        const bool zero = m_hasZeroChannel && index == channelNum - 1;
        // No parent: the tree takes the node over, or the device deletes it.
        auto *channel = new zqchanneldata;
        channel->setName(zero ? QStringLiteral("Zero Ch") : getDefaultChnName(index));
        channel->m_deviceId = quint64(m_id);
        channel->m_groupId = m_groupId;
        channel->m_channelNo = quint64(index);
        channel->m_id = takeProvisionalChannelId();
        channel->m_streamType = 0;
        m_channelMap.insert(index, channel);
        m_newChannels << channel;
        m_ownedChannels << channel;
    }
    m_channels = m_channelMap.values();
    if (m_newChannels.isEmpty())
        return true;
    zqdevsessionengine *engine = sessionEngine();
    if (engine && engine->storeNewChannels(*this, m_newChannels))
        return false;
    handNewChannels(m_newChannels);
    m_newChannels.clear();
    return true;
}

void DeviceIteminfo::handNewChannels(const QList<zqchanneldata *> &channels)
{
    // The tree takes the channels as nodes; without a tree they stay the device's.
    if (isSignalConnected(QMetaMethod::fromSignal(&DeviceIteminfo::newChannelsReady))) {
        for (zqchanneldata *channel : channels)
            m_ownedChannels.removeAll(channel);
    }
    emit newChannelsReady(this, channels);
    refreshAfterLogin(channels);
}
