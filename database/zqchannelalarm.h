#pragma once

#include <QList>
#include <QObject>

class zqchanneldata;
class zqdatabase;

// The alarm configurations of channels and devices (TChannelAlarmConfig on "Alarm") as far as the device
// and channel tables keep them in step with their rows; the alarm area builds the rest.
class zqchannelalarm : public QObject
{
    Q_OBJECT
public:
    static constexpr quint64 kDefaultAiBits = 2047;

    // Start-up check inside the schema job of "Alarm": the table is made when missing.
    static bool checkTable(zqdatabase *db);
    // Inside a job on "Alarm", in the job's transaction: the missing configurations of the channels, then
    // of their distinct devices, in first-seen order.
    static void collectDeviceConfigs(zqdatabase *db, const QList<zqchanneldata *> &channels);
    // Queued on "Alarm": the configuration of one device (isChannel false) or channel (true).
    static void deleteDeviceConfigsAsync(quint64 id, bool isChannel);
    // Queued on "Alarm", in one transaction.
    static void deleteConfigsAsync(const QList<quint64> &ids, bool isChannel);
};
