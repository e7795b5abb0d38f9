#include "devmsgdistributor.h"

#include "deviceiteminfo.h"
#include "zqalarmlogtable.h"
#include "zqbatchclock.h"
#include "zqclientconfig.h"
#include "zqloginmode.h"

#include <QJsonValue>

namespace {

// The customer whose alarm list shows only lost connections, drained slowly.
constexpr int kSlowAlarmCustomer = CUSTOMER_FENNOX;

bool dovrelPasses(int type)
{
    static const int kTypes[] = {0, 5, 6, 7, 8, 10, 11, 12, 16, 18, 31, 32, 35, 42};
    for (int t : kTypes)
        if (t == type)
            return true;
    return false;
}

} // namespace

DevMsgDistributor::DevMsgDistributor(QObject *parent, bool audioOutputPresent, zqBatchClock *flushClock)
    : QObject(parent)
    , m_noAudioOutput(!audioOutputPresent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    const zqClientConfig *config = zqClientConfig::instance();
    m_slowAlarms = config && config->isCustomer(kSlowAlarmCustomer);
    m_dovrel = config && config->isCustomer(CUSTOMER_DOVREL);
    m_timer = flushClock ? flushClock : new zqTimerBatchClock;
    m_timer->setParent(this);
    connect(m_timer, &zqBatchClock::timeout, this, &DevMsgDistributor::processAlarmCache);
    m_timer->start(m_slowAlarms ? kSlowFlushPeriodMs : kFlushPeriodMs);
}

DevMsgDistributor::~DevMsgDistributor() = default;

void DevMsgDistributor::disturbuteAlarm(qulonglong deviceId, int kind, QJsonObject message)
{
    DeviceIteminfo *device = m_deviceLookup ? m_deviceLookup(deviceId) : nullptr;
    if (device)
        device->handleAlarmMessage(kind, message);
}

void DevMsgDistributor::addAlarm(DeviceIteminfo *device, int type, int channel, int state, const QDateTime &time)
{
    if (m_slowAlarms) {
        if (type != kTypeConnectionLost || state == 0)
            return;
    } else if (m_dovrel) {
        if (!dovrelPasses(type))
            return;
    } else if (type == kTypeVideoLoss) {
        notifyVideoLoss(device, channel, state != 0);
        if (state == 0)
            return;
    } else if (type == kTypeConnectionLost && state == 0) {
        return;
    }
    cache(device, {type, channel, state, time, QJsonObject()});
}

void DevMsgDistributor::addJsonAlarm(DeviceIteminfo *device, const QJsonObject &message)
{
    const QJsonValue logInfo = message.value(QLatin1String("logInfo"));
    if (logInfo.isUndefined() || logInfo.isNull())
        return;
    cache(device, {kTypeJsonLog, 0, 0, m_clock(), message});
}

void DevMsgDistributor::cache(DeviceIteminfo *device, const AlarmCache &alarm)
{
    if (m_cache.size() >= size_t(kMaxCached))
        return;
    // The hint puts the entry in front of the device's earlier ones: the newest is listed first.
    m_cache.emplace_hint(m_cache.lower_bound(device), device, alarm);
}

void DevMsgDistributor::notifyVideoLoss(DeviceIteminfo *device, int channel, bool lost)
{
    if (!device || !m_previewLookup)
        return;
    const QList<zqVideoLossReceiver *> windows = m_previewLookup(quint64(device->m_id), quint16(channel));
    for (zqVideoLossReceiver *window : windows)
        if (window)
            window->videoLostForVideoScreen(lost);
}

void DevMsgDistributor::removeDeviceAlarms(DeviceIteminfo *device) { m_cache.erase(device); }

void DevMsgDistributor::stopAlarmTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
}

void DevMsgDistributor::processAlarmCache()
{
    if (m_cache.empty() || !m_timer)
        return;
    QList<zqBatchStatement> logs;
    int taken = 0;
    for (auto it = m_cache.begin(); it != m_cache.end() && taken < kPerTick; ++taken) {
        if (it->first && m_alarmList) {
            if (it->second.alarmType == kTypeJsonLog) {
                m_alarmList->addCurDevJsonAlarm(it->first, it->second);
            } else {
                zqBatchStatement log;
                m_alarmList->addAlarm(it->first, it->second, log);
                if (!log.sql.isEmpty())
                    logs << log;
            }
        }
        it = m_cache.erase(it);
    }
    if (g_loginMode == 0 && !logs.isEmpty())
        zqAlarmLogTable().addLogs(logs);
}
