#pragma once

#include <QList>
#include <QMap>
#include <QObject>

class zqchanneldata;
class zqdatabase;

// Table TGroupChannel on "base": the channels placed in the groups of the device tree. While g_useLocalDb is
// false every operation but the schema check and the legacy insert touches nothing and reports success.
class zqgroupchtable : public QObject
{
    Q_OBJECT
public:
    static constexpr quint64 kCustomRootId = 2;

    explicit zqgroupchtable(QObject *parent = nullptr);

    // Blocking; true when the record has an ID afterwards.
    bool addChannel(zqchanneldata &channel);
    // Queued, in one transaction; then event 1032 (add) with the first record's group ID as text. The
    // caller leaves the records alone until the event arrives.
    void addChannels(const QList<zqchanneldata *> &channels, QObject *receiver);
    // Inside a running job; false on a failed insert and when the connection is null.
    static bool addChannelInJob(zqchanneldata &channel, zqdatabase *db);
    // Inside a device table job: every record takes the device and group IDs; true when all went in or the
    // connection is null.
    static bool addChannelsInJob(quint64 deviceId, quint64 groupId, zqdatabase *db,
                                 const QList<zqchanneldata *> &channels);
    bool updateChannel(const zqchanneldata &channel);
    void updateChannels(const QList<zqchanneldata *> &channels);
    // Queued; the channel's alarm and scene configurations are queued for deletion whatever the outcome.
    bool deleteChannel(quint64 id);
    // Inside a device table job, in one transaction. Per channel, or all rows first and then the
    // configurations of the whole list; true when every delete succeeded or the connection is null.
    static bool deleteChannelsInJob(const QList<quint64> &ids, zqdatabase *db);
    static bool deleteChannelsThenConfigsInJob(const QList<quint64> &ids, zqdatabase *db);
    // Queued: fills both maps of the caller on the worker, then posts event 1032 (query).
    void queryChannels(QMap<quint64, zqchanneldata *> *channels,
                       QMap<quint64, QMap<quint64, zqchanneldata *>> *devices, QObject *receiver, int loginMode);

    // Legacy migration: reads "dovrel security"; stores the records in "base" with their IDs, group 2
    // replaced by the substitute id. Records that cannot be stored leave the list and are deleted.
    void queryOldChannels(QList<zqchanneldata *> &channels);
    bool addOldChannels(QList<zqchanneldata *> &channels, int substituteId);

    // Start-up schema check inside the schema job of "base"; false when a step failed.
    static bool checkTable(zqdatabase *db);
};
