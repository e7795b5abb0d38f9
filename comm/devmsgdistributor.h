#pragma once

#include "databasewrap.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <map>

class DeviceIteminfo;
class zqBatchClock;

// One cached alarm on its way to the real-time alarm list.
struct AlarmCache
{
    int alarmType = 0;
    int channel = 0;
    int state = 0;  // non-zero: begins or active
    QDateTime time;
    QJsonObject payload;  // the device's message, for type 15 only
};

// The real-time alarm list as the distributor feeds it; the alarm area's list model implements it.
class zqAlarmListSink
{
public:
    virtual ~zqAlarmListSink() = default;
    // log receives the alarm-log row of the alarm as a bound statement, or stays empty.
    virtual void addAlarm(DeviceIteminfo *device, AlarmCache alarm, zqBatchStatement &log) = 0;
    virtual void addCurDevJsonAlarm(DeviceIteminfo *device, AlarmCache alarm) = 0;
};

// A live video window as far as the loss of its channel's video concerns it.
class zqVideoLossReceiver
{
public:
    virtual ~zqVideoLossReceiver() = default;
    virtual void videoLostForVideoScreen(bool lost) = 0;
};

// Routes the alarm handler's parsed messages to their devices and drains cached alarms into the alarm list.
class DevMsgDistributor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFlushPeriodMs = 500;
    static constexpr int kSlowFlushPeriodMs = 50000;
    static constexpr int kMaxCached = 5000;
    static constexpr int kPerTick = 50;
    static constexpr int kTypeVideoLoss = 2;
    static constexpr int kTypeJsonLog = 15;
    static constexpr int kTypeConnectionLost = 17;

    using DeviceLookup = std::function<DeviceIteminfo *(quint64 id)>;
    using PreviewLookup = std::function<QList<zqVideoLossReceiver *>(quint64 id, quint16 channel)>;
    using Clock = std::function<QDateTime()>;

    // flushClock drives the flush (a repeating timer when null) and is taken over as a child.
    explicit DevMsgDistributor(QObject *parent = nullptr, bool audioOutputPresent = true,
                               zqBatchClock *flushClock = nullptr);
    ~DevMsgDistributor() override;

    void setDeviceLookup(DeviceLookup lookup) { m_deviceLookup = std::move(lookup); }
    void setPreviewLookup(PreviewLookup lookup) { m_previewLookup = std::move(lookup); }
    void setAlarmList(zqAlarmListSink *list) { m_alarmList = list; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void addAlarm(DeviceIteminfo *device, int type, int channel, int state, const QDateTime &time);
    void addJsonAlarm(DeviceIteminfo *device, const QJsonObject &message);
    void notifyVideoLoss(DeviceIteminfo *device, int channel, bool lost);
    void removeDeviceAlarms(DeviceIteminfo *device);
    void setAlarmSoundEnabled(bool on) { m_sound = on; }
    void setAlarmPopupEnabled(bool on) { m_popup = on; }
    bool isAlarmPopupEnabled() const { return m_popup; }
    bool isAlarmSoundAvailable() const { return m_sound && !m_noAudioOutput; }
    void stopAlarmTimer();
    int cachedCount() const { return int(m_cache.size()); }

signals:
    void closeSoundRequest();
    void showFaceAlarm();

public slots:
    void processAlarmCache();
    void disturbuteAlarm(qulonglong deviceId, int kind, QJsonObject message);

private:
    void cache(DeviceIteminfo *device, const AlarmCache &alarm);

    zqBatchClock *m_timer = nullptr;
    std::multimap<DeviceIteminfo *, AlarmCache> m_cache;
    bool m_sound = false;
    bool m_noAudioOutput = false;
    bool m_popup = false;
    bool m_slowAlarms = false;
    bool m_dovrel = false;
    DeviceLookup m_deviceLookup;
    PreviewLookup m_previewLookup;
    zqAlarmListSink *m_alarmList = nullptr;
    Clock m_clock;
};
