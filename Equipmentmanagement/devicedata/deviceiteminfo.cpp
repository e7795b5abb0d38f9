#include "deviceiteminfo.h"

#include "qdevdataevent.h"
#include "zqappclosing.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqdevparamwrap.h"
#include "zqjsonlog.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLocale>
#include <QMetaMethod>
#include <QRegExp>
#include <QTimeZone>
#include <QTimer>

#include <atomic>

namespace {
zqdevsessionengine *s_engine = nullptr;
std::atomic<quint64> s_nextChannelId{1};

const int kTextOwnSdk = 567;
const int kTextHikvision = 568;
const int kTextDahua = 569;
const int kTextOnvif = 570;
const int kTextCloud = 2947;
const int kNameAdoptFlag = 48;
const int kCloudBindAdopting = 5;
const int kTextUnknownType = 648;
const int kTextDiskAlarm = 3125;
const int kTextNoSdCard = 3118;
constexpr int kPendingHddLogType = 23;

constexpr int kHddLogPauseMs = 15 * 60 * 1000;

// Customer flags that pick the OEM type, in the order they are asked.
const int kOemByCustomer[][2] = {{60, 6}, {95, 7}, {98, 8}, {38, 2}, {61, 11}};

const char *const kP2pTypes[DeviceIteminfo::kP2pTypeCount] = {"ip",     "id",     "zorv",   "tq",
                                                              "zqtq",   "ddns",   "brisko", "fennox",
                                                              "dovrel", "harlin", "quenta", "zq"};
const char *const kOemTypes[DeviceIteminfo::kOemTypeCount] = {"default", "quenta", "brisko", "fennox",
                                                              "dovrel",  "harlin", "norvel", "xantra",
                                                              "corvex",  "cormar", "velmar", "torvin"};
const char *const kBuiltInDdns = "ddns.norvel-plarix.net";

} // namespace

int normalizeSdkType(int kind) { return kind == 6 || kind == 7 ? 0 : kind; }

DeviceIteminfo::DeviceIteminfo(bool createConnection, QObject *parent)
    : QObject(parent)
    , m_ddnsServer(QLatin1String(kBuiltInDdns))
{
    qRegisterMetaType<QJsonObject>("QJsonObject");
    qRegisterMetaType<QDevDataEvent *>("QDevDataEvent*");
    qRegisterMetaType<QList<zqchanneldata *>>("QList<zqchanneldata*>");
    if (zqClientConfig *config = zqClientConfig::instance()) {
        for (const auto &pick : kOemByCustomer) {
            if (config->isCustomer(pick[0])) {
                m_oemType = pick[1];
                break;
            }
        }
    }
    if (createConnection)
        CreateConnection();
}

DeviceIteminfo::~DeviceIteminfo()
{
    stopDevLockTimedown();
    if (s_engine)
        s_engine->release(*this);
    qDeleteAll(m_ownedChannels);
    if (m_ownsParamWrap)
        delete m_paramWrap;
}

void DeviceIteminfo::setSessionEngine(zqdevsessionengine *engine) { s_engine = engine; }

zqdevsessionengine *DeviceIteminfo::sessionEngine() { return s_engine; }

void DeviceIteminfo::CreateConnection()
{
    if (m_connCreated)
        return;
    m_connCreated = true;
    if (!m_paramWrap) {
        m_paramWrap = new zqdevparamwrap(this);
        m_ownsParamWrap = true;
    }
    zqdevparamwrap *wrap = m_paramWrap;
    connect(wrap, &zqdevparamwrap::updateChState, this, &DeviceIteminfo::abilityChannelState);
    connect(wrap, &zqdevparamwrap::updateHddStatus, this, &DeviceIteminfo::addHddAlarm);
    connect(wrap, &zqdevparamwrap::hddAlaramSig, this, &DeviceIteminfo::hddAlarmStep);
    connect(wrap, &zqdevparamwrap::updateJsonAlarmData, this, &DeviceIteminfo::relayJsonAlarmData, Qt::DirectConnection);
    connect(wrap, &zqdevparamwrap::videoLossReq, this, &DeviceIteminfo::relayVideoLoss);
    connect(wrap, &zqdevparamwrap::updateUpgradeStatus, this, &DeviceIteminfo::updateProcessBar);
    connect(wrap, &zqdevparamwrap::queryDevStatus, this, &DeviceIteminfo::queryDevStatusReq);
    connect(wrap, &zqdevparamwrap::updateFloodLight, this, &DeviceIteminfo::updateFloodLightBtnStatus);
    connect(wrap, &zqdevparamwrap::updateLoginForbidIP, this, &DeviceIteminfo::updateDevLoginStatus);
    connect(wrap, &zqdevparamwrap::GroupParamChanged, this, &DeviceIteminfo::updateGroupParamReq);
    if (customerFlag(kNameAdoptFlag))
        connect(wrap, &zqdevparamwrap::DeviceNameChanged, this, [this](const QString &name) {
            if (cloudBindState() == kCloudBindAdopting)
                adoptDeviceName(name);
        });
    connect(this, &DeviceIteminfo::AlarmConfigRefresh, this, [this](const QJsonObject &config) {
        if (!g_appClosing)
            m_alarmConfig = config;
    });
}

void DeviceIteminfo::startAbilities(bool isApiDev)
{
    if (m_paramWrap)
        m_paramWrap->init(m_devType, m_devInfo, getSdkType(), isApiDev);
}

void DeviceIteminfo::abilityChannelState(int chNo, int type)
{
    if (!isAccountLoginMode())
        return;
    emit channelOnlineChanged(this, chNo, type);
    if (type == 1)
        emit editorChannelsOnlineChanged(this);
}

void DeviceIteminfo::relayJsonAlarmData(QJsonObject data)
{
    if (!g_appClosing)
        emit jsonAlarmData(this, data);
}

void DeviceIteminfo::relayVideoLoss(bool lost, int chNo) { emit videoLoss(this, chNo, lost); }

void DeviceIteminfo::hddAlarmStep(int status, bool refreshGroups)
{
    if (g_appClosing)
        return;
    if (refreshGroups)
        requestGroupConfigs();
    if (status <= 1)
        return;
    QString statusText;
    statusText = getHddStatusText(status);
    const QString text = getLangText(kTextDiskAlarm) + m_name + QLatin1Char(' ') + statusText;
    const bool logNow = statusText == getLangText(kTextNoSdCard) ? hddAlarmLogDue(text) : true;
    if (g_loginMode != kLocalLoginMode || m_ignoreHddAlarm)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    emit urgentHddAlarm(this, now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), text);
    if (logNow)
        emit hddAlarmLogRow(this, now, text, -1);
}

void DeviceIteminfo::setParamWrap(zqdevparamwrap *wrap)
{
    if (m_ownsParamWrap && wrap != m_paramWrap)
        delete m_paramWrap;
    m_ownsParamWrap = false;
    m_paramWrap = wrap;
}

bool DeviceIteminfo::customerFlag(int n) const { return zqClientConfig::customerFlagSet(n); }

QString DeviceIteminfo::getBrandText(int factoryType)
{
    switch (factoryType) {
    case 1:
        return getLangText(kTextHikvision);
    case 2:
        return getLangText(kTextDahua);
    case 3:
        return getLangText(kTextOnvif);
    case 6:
        return QStringLiteral("Brisko");
    case 7:
        return QStringLiteral("Fennox");
    case kCloudSdk:
        return getLangText(kTextCloud);
    default:
        return getLangText(kTextOwnSdk);
    }
}

QString DeviceIteminfo::normalizeIpv4Address(const QString &text)
{
    static const QRegExp pattern(QStringLiteral("\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                                "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b"));
    if (!pattern.exactMatch(text))
        return text;
    QStringList parts = text.split(QLatin1Char('.'));
    for (QString &part : parts)
        part = QString::number(part.toInt());
    return parts.join(QLatin1Char('.'));
}

QString DeviceIteminfo::toMd5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString DeviceIteminfo::gmtOffsetText(const QDateTime &time)
{
    QString name = time.timeZone().displayName(time, QTimeZone::OffsetName, QLocale());
    name.replace(QLatin1String("UTC"), QLatin1String("GMT"));
    name.replace(QLatin1String("+0"), QLatin1String("+"));
    name.replace(QLatin1String("-0"), QLatin1String("-"));
    return name;
}

QStringList DeviceIteminfo::p2pTypeTable()
{
    QStringList names;
    for (const char *name : kP2pTypes)
        names << QLatin1String(name);
    return names;
}

QStringList DeviceIteminfo::oemTypeTable()
{
    QStringList names;
    for (const char *name : kOemTypes)
        names << QLatin1String(name);
    return names;
}

QString DeviceIteminfo::logSafe(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(zqjsonlog::withoutSecrets(object)).toJson(QJsonDocument::Compact));
}

QString DeviceIteminfo::getIpOrId() const
{
    return m_loginType != 0 && !m_p2pId.isEmpty() ? m_p2pId : m_address;
}

QString DeviceIteminfo::getIpAddress(const QString &text) const
{
    return normalizeIpv4Address(text.isEmpty() ? m_address : text);
}

QString DeviceIteminfo::getDevTypeName() const
{
    switch (m_devType) {
    case 0:
    case 1:
    case 2:
    case 6:
        return QStringLiteral("DVR");
    case DevNvr:
        return QStringLiteral("NVR");
    case DevIpc:
        return QStringLiteral("IPC");
    case DevPoeSwitch:
        return QStringLiteral("SWITCH");
    default:
        return getLangText(kTextUnknownType);
    }
}

zqchanneldata *DeviceIteminfo::getChannel(int index) const
{
    return index >= 0 && index < m_channels.size() ? m_channels.at(index) : nullptr;
}

void DeviceIteminfo::getChannelList(QList<zqchanneldata *> &out, int chNo) const
{
    for (zqchanneldata *channel : m_channels)
        if (chNo == -1 || (channel && channel->m_channelNo == quint64(chNo)))
            out.append(channel);
}

QString DeviceIteminfo::getDefaultChnName(int index) const
{
    const QString ch = QStringLiteral("CH%1");
    const QString ipCh = QStringLiteral("IP_CH%1");
    if (customerFlag(2) || m_devType == DevDvr || m_devType == DevIpc)
        return ch.arg(index + 1);
    if (m_devType == DevNvr)
        return m_hasNvrChannelNames && index >= 0 && index < m_nvrChannelNames.size() ? m_nvrChannelNames.at(index)
                                                                                      : ch.arg(index + 1);
    const int analog = int(m_analogNum) + m_magicChannelNum;
    if (analog == 0)
        return (m_channelNum == 1 ? ch : ipCh).arg(index + 1);
    if (index < analog)
        return ch.arg(index + 1);
    return ipCh.arg(index - int(m_analogNum) - m_magicChannelNum + 1);
}

QStringList DeviceIteminfo::getDefaultChnNameList() const
{
    QStringList names;
    for (quint32 i = 0; i < m_channelNum; ++i)
        names << getDefaultChnName(int(i));
    return names;
}

int DeviceIteminfo::getChnStateValue(int channel) const
{
    if (m_devType == DevIpc)
        return m_connected ? 2 : 8;
    return m_paramWrap ? m_paramWrap->getChState(channel) : int(zqdevparamwrap::ChStateUnknown);
}

void DeviceIteminfo::setChnStateValue(int channel, int state)
{
    if (m_paramWrap)
        m_paramWrap->setChState(channel, state);
}

void DeviceIteminfo::closeSessions(int type, bool &flag)
{
    if (!m_conn)
        return;
    if (flag) {
        emit DevLogout(qulonglong(m_id), type);
        return;
    }
    if (s_engine && s_engine->hasPlaySession(*this))
        flag = true;
}

void DeviceIteminfo::resetConnection()
{
    if (m_conn && s_engine)
        s_engine->resetConnection(*this);
}

void DeviceIteminfo::setCloudString(const QString &did)
{
    m_did = did;
    if (m_conn && s_engine)
        s_engine->setCloudString(*this, did);
}

bool DeviceIteminfo::sendAlarmParamJson(const char *data, uint len)
{
    if (!m_conn || !m_faceParamHandle || !s_engine)
        return false;
    return s_engine->sendAlarmParamJson(*this, data, len) == 0;
}

bool DeviceIteminfo::hddAlarmLogDue(const QString &text)
{
    if (!m_hddAlarmTimer) {
        m_hddAlarmTimer = new QTimer(this);
        m_hddAlarmTimer->setSingleShot(true);
        m_hddAlarmTimer->setInterval(kHddLogPauseMs);
        connect(m_hddAlarmTimer, &QTimer::timeout, this, [this] {
            if (!g_appClosing)
                emit hddAlarmLogRow(this, m_pendingHddTime, m_pendingHddText, kPendingHddLogType);
        });
        return true;
    }
    m_pendingHddTime = QDateTime::currentDateTime();
    m_pendingHddText = text;
    if (!m_hddAlarmTimer->isActive())
        m_hddAlarmTimer->start();
    return false;
}

quint64 DeviceIteminfo::takeProvisionalChannelId() { return s_nextChannelId.fetch_add(1); }

