#pragma once

#include <QList>
#include <QMap>
#include <QObject>

class zqdatabase;
class zqgroupdata;

// Ids of the two cloud roots, found or made by the start-up repair of TGroup.
extern qint64 g_mixCloudGroupId;
extern qint64 g_pureCloudGroupId;

// Table TGroup on "base": the groups of the device tree. While g_useLocalDb is false every operation but
// the repair touches nothing and reports success.
class zqgrouptable : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCustomRootType = 10;
    static constexpr int kCloudRootType = 11;
    static constexpr quint64 kCustomRootId = 2;

    explicit zqgrouptable(QObject *parent = nullptr);

    // Blocking; the new ID goes into the record. True when the record has an ID afterwards.
    bool addGroup(zqgroupdata &group);
    // Inside a job of "base"; true when the connection is null.
    static bool addGroupInJob(zqgroupdata &group, zqdatabase *db);
    // Writes a root's row under its fixed id; a row already there is kept.
    bool addRootGroup(const zqgroupdata &group);
    bool updateGroup(const zqgroupdata &group);
    // Queued; children, channels and devices of the group are the caller's business.
    bool deleteGroup(quint64 id);
    // Inside a job of "base", in one transaction; true when every delete succeeded or the connection is null.
    static bool deleteGroupsInJob(const QList<quint64> &ids, zqdatabase *db);
    // Queued: fills the caller's map on the worker, then posts event 1031 (query) to the receiver. The
    // caller leaves the map alone until the event arrives and owns the records from then on.
    void queryGroups(QMap<quint64, zqgroupdata *> *groups, QObject *receiver, int loginMode);

    // Legacy migration. queryOldGroups reads "dovrel security" and sets maxId to its largest ID plus one, the
    // id that takes the place of the legacy group 2; addOldGroups stores the records and deletes them.
    void queryOldGroups(QList<zqgroupdata *> &groups, int &maxId);
    bool addOldGroups(QList<zqgroupdata *> &groups, int substituteId);

    // Start-up repair inside the schema job of "base"; false when an upgrade step failed.
    static bool repairGrpObjTable(zqdatabase *db);
};
