#pragma once

#include <QList>
#include <QObject>

class zqchanneldata;
class zqdatabase;

// The scene configurations of channels and devices (HybridObjectChannelConfig and HybridObjectDeviceConfig
// on "Alarm") as far as the device and channel tables keep them in step with their rows.
class HybridObjectConfigTable : public QObject
{
    Q_OBJECT
public:
    // Start-up check inside the schema job of "Alarm": both tables are made when missing.
    static bool checkTable(zqdatabase *db);
    // Inside a job on "Alarm", in the job's transaction: the two scene rows of every distinct channel, then
    // of every distinct device, where they are missing.
    static void addSceneConfigs(zqdatabase *db, const QList<zqchanneldata *> &channels);
    // Queued on "Alarm".
    static void deleteSceneConfig(quint64 id, bool isChannel);
    static void deleteSceneConfigs(const QList<quint64> &ids, bool isChannel);
};
