// Adding a device reached by its address to the cloud account, through the device itself.
#include "deviceiteminfo.h"

#include "tnnetworkserial.h"
#include "zqtransferkey.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>

const QString DeviceIteminfo::kCloudWordInactivated = QStringLiteral("e_inactivated");
const QString DeviceIteminfo::kCloudWordFail = QStringLiteral("e_fail");
const QString DeviceIteminfo::kCloudWordPassword = QStringLiteral("e_pwd_error");
const QString DeviceIteminfo::kCloudWordLocked = QStringLiteral("e_lock");
const QString DeviceIteminfo::kCloudWordNoTunnel = QStringLiteral("e_p2p_unavailable");

namespace {

zqdevcloudlink *s_cloudLink = nullptr;
int s_guardMs = 0;

constexpr int kCloudColumn = 8;
constexpr int kHttpsPort = 443;
constexpr int kLongestCode = 64;
constexpr int kLongestKey = 512;
constexpr int kLongestWord = 64;
const QString kDefaultGroup = QStringLiteral("1");
const QString kParamError = QStringLiteral("e_param_error");

QJsonObject versioned(const QJsonObject &data)
{
    return {{QStringLiteral("version"), QStringLiteral("1.0")}, {QStringLiteral("data"), data}};
}

// A device or cloud text taken only when it is a short text; anything else counts as missing.
QString shortText(const QJsonValue &value, int limit)
{
    return value.isString() && value.toString().size() <= limit ? value.toString() : QString();
}

bool flagOf(const QJsonValue &value) { return value.isBool() ? value.toBool() : value.toInt() != 0; }

}  // namespace

void DeviceIteminfo::setCloudLink(zqdevcloudlink *link) { s_cloudLink = link; }

zqdevcloudlink *DeviceIteminfo::cloudLink() { return s_cloudLink; }

void DeviceIteminfo::setCloudAddGuardMs(int ms) { s_guardMs = qMax(0, ms); }

void DeviceIteminfo::ensureHttpQueue()
{
    // The device's own queue; the engine makes its HTTP client with the first request.
    if (!m_serial)
        m_serial = new TNNetworkSerial(this);
}

void DeviceIteminfo::addToCloudByStatic(const QString &groupId)
{
    m_cloudGroupId = groupId.isEmpty() ? kDefaultGroup : groupId;
    m_staticCloudAdding = true;
    ensureHttpQueue();
    qInfo() << "DeviceIteminfo::addToCloudByStatic" << m_name << "group" << m_cloudGroupId;
    const bool byId = m_hasP2pId && !m_p2pId.isEmpty();
    if (!s_cloudLink || (byId && !s_cloudLink->startP2p(*this))) {
        // Reported after the caller has set up its wait, like every later outcome.
        const QString word = s_cloudLink ? kCloudWordNoTunnel : kCloudWordFail;
        QTimer::singleShot(0, this, [this, word] { finishStaticCloudAdd(word); });
        return;
    }
    if (byId)
        return;  // the tunnel's port comes later
    if (m_webPort == 0)
        m_webPort = m_port;
    m_realIp = m_address;
    m_realPort = m_webPort;
    // HTTPS only where the device serves it; its certificate is then checked as on every HTTPS request.
    m_protocol = m_webPort == kHttpsPort ? ProtocolHttps : ProtocolHttp;
    m_cloudStep = kCmdStaticAddRange;
    postHttpRequest(QStringLiteral("/API/Login/Range"), QJsonObject(), kCmdStaticAddRange, kDefaultApiTimeoutSeconds);
}

void DeviceIteminfo::analysisStaticAddRange(int result, const QJsonObject &answer)
{
    if (!m_staticCloudAdding || m_cloudStep != kCmdStaticAddRange)
        return;
    m_cloudStep = 0;
    m_cloudId.clear();
    m_firstLogin = false;
    m_passwordEnc = 0;
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    if (result == 0 && !answer.isEmpty()) {
        const QJsonValue code = data.value(QStringLiteral("cloud_id"));
        if (!code.isNull() && !code.isUndefined() && !(code.isString() && code.toString().isEmpty())) {
            static const QRegularExpression form(QStringLiteral("^[0-9A-Za-z_-]{1,%1}$").arg(kLongestCode));
            if (!code.isString() || !form.match(code.toString()).hasMatch())
                return finishStaticCloudAdd(kParamError);
            m_cloudId = code.toString().toLower();
            m_cloudStaticCode = m_cloudId;
        }
        m_firstLogin = flagOf(data.value(QStringLiteral("first_login_flag")));
        m_passwordEnc = flagOf(data.value(QStringLiteral("password_enc"))) ? 1 : 0;
    }
    qInfo() << "DeviceIteminfo::analysisStaticAddRange" << m_name << "result" << result << "cloud id" << m_cloudId;
    if (m_firstLogin)
        return finishStaticCloudAdd(kCloudWordInactivated);
    if (m_cloudGroupId.isEmpty())
        m_cloudGroupId = kDefaultGroup;
    if (!s_cloudLink)
        return finishStaticCloudAdd(kCloudWordFail);
    if (!m_cloudId.isEmpty())
        return s_cloudLink->addDevice(*this, m_cloudId, m_cloudGroupId);
    // Without a cloud code the account keeps the device as a P2P device with its login data.
    s_cloudLink->stopP2p(*this);
    s_cloudLink->addP2pDevice(*this, m_cloudGroupId);
}

void DeviceIteminfo::onCloudAddAnswer(const QString &ret, const QJsonObject &body, const QJsonObject &request)
{
    if (!m_staticCloudAdding || m_cloudId.isEmpty()
        || shortText(request.value(QStringLiteral("cloud_id")), kLongestCode).toLower() != m_cloudId)
        return;
    if (ret != QLatin1String("ok"))
        return finishStaticCloudAdd(ret.left(kLongestWord));
    const QString did = shortText(body.value(QStringLiteral("did")), kLongestCode);
    if (did.isEmpty())
        return finishStaticCloudAdd(kCloudWordFail);
    setCloudString(did);
    queryCloudTransKey();
}

void DeviceIteminfo::queryCloudTransKey()
{
    if (!m_serial || m_protocol == ProtocolMedia) {
        setCloudStatus(CloudAddKeyFailed);
        return finishStaticCloudAdd(kCloudWordFail);
    }
    const QJsonObject body = versioned({{QStringLiteral("type"), QJsonArray{QStringLiteral("base_x_public")}}});
    qInfo().noquote() << "CloudTranskey:" << logSafe(body);
    m_cloudStep = kCmdCloudTransKey;
    postHttpRequest(QStringLiteral("/API/Cloud/NetworkCfg/TransKey/Get"), body, kCmdCloudTransKey,
                    kDefaultApiTimeoutSeconds);
}

void DeviceIteminfo::analysisCloudTranskeyRep(int result, const QJsonObject &answer)
{
    if (m_cloudStep != kCmdCloudTransKey)
        return;
    m_cloudStep = 0;
    const zqTransferKey first = zqFirstTransferKey(answer, kLongestKey);
    const QString key = first.key;
    // Without the device's key the password cannot travel sealed, and it never travels in clear.
    if (result != 0 || key.isEmpty()) {
        qWarning() << "DeviceIteminfo::analysisCloudTranskeyRep" << m_name << "Get Cloud Transkey Failed!" << result;
        setCloudStatus(CloudAddKeyFailed);
        return finishStaticCloudAdd(kCloudWordFail);
    }
    addStaticDeviceToCloud(key, first.seq);
}

void DeviceIteminfo::addStaticDeviceToCloud(const QString &peerKey, int seq)
{
    const QJsonObject data = m_password.isEmpty() || !s_cloudLink ? QJsonObject()
                                                                   : s_cloudLink->netParamData(*this, peerKey, seq);
    if (data.isEmpty()) {
        qWarning() << "DeviceIteminfo::addStaticDeviceToCloud" << m_name << "no sealed password";
        setCloudStatus(CloudAddFailed);
        return finishStaticCloudAdd(kCloudWordFail);
    }
    const QJsonObject body = versioned(data);
    qInfo().noquote() << "AddStaticDeviceToCloud:" << logSafe(body);
    m_cloudStep = kCmdCloudNetParam;
    postHttpRequest(QStringLiteral("/API/Cloud/NetworkCfg/NetParam/Set"), body, kCmdCloudNetParam,
                    kDefaultApiTimeoutSeconds);
}

void DeviceIteminfo::analysisAddCloudByStatic(int result, const QJsonObject &answer)
{
    if (m_cloudStep != kCmdCloudNetParam)
        return;
    m_cloudStep = 0;
    qInfo().noquote() << "analysisAddCloudByStatic:" << result << logSafe(answer);
    if (answer.value(QStringLiteral("result")).toString() == QLatin1String("success")) {
        // The device now registers with the account, whose device list brings it in.
        stopCloudAddGuard();
        return;
    }
    const QString code = shortText(answer.value(QStringLiteral("error_code")), kLongestWord);
    if (code == QLatin1String("current_pwd_error")) {
        setCloudStatus(CloudAddPasswordError);
        return finishStaticCloudAdd(kCloudWordPassword);
    }
    if (code == QLatin1String("current_pwd_error_ntime")) {
        setCloudStatus(CloudAddLocked);
        return finishStaticCloudAdd(kCloudWordLocked);
    }
    setCloudStatus(CloudAddFailed);
    finishStaticCloudAdd(kCloudWordFail);
}

void DeviceIteminfo::finishStaticCloudAdd(const QString &word)
{
    if (s_cloudLink)
        s_cloudLink->stopP2p(*this);
    if (!m_staticCloudAdding)
        return;
    // One outcome per add: later answers of the same add change nothing.
    m_staticCloudAdding = false;
    qInfo() << "DeviceIteminfo::finishStaticCloudAdd" << m_name << word;
    emit staticCloudAddRspSig(word);
}

void DeviceIteminfo::setCloudStatus(int state)
{
    if (m_staticCloudAdding)
        return;
    stopCloudAddGuard();
    if (m_cloudAddState == state)
        return;
    m_cloudAddState = state;
    emit deviceRowChanged(this, kCloudColumn);
}

void DeviceIteminfo::startCloudAddGuard()
{
    if (!m_cloudAddTimer) {
        m_cloudAddTimer = new QTimer(this);
        m_cloudAddTimer->setSingleShot(true);
        connect(m_cloudAddTimer, &QTimer::timeout, this, [this] {
            qInfo() << "DeviceIteminfo cloud add timed out" << m_name;
            setCloudStatus(CloudAddTimedOut);
        });
    }
    m_cloudAddTimer->start(s_guardMs > 0 ? s_guardMs : kCloudAddGuardMs);
}

void DeviceIteminfo::stopCloudAddGuard()
{
    if (m_cloudAddTimer)
        m_cloudAddTimer->stop();
}

bool DeviceIteminfo::cloudAddGuardRunning() const { return m_cloudAddTimer && m_cloudAddTimer->isActive(); }
