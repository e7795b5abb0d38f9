#pragma once

#include "zqlocalrecordfileindex.h"

#include <QDate>

class zqdatabase;

// The manual recordings written on this computer: table TLocalManualRecordFileInfo on "Local". GUI thread;
// the statements run on the worker.
class zqlocalmanualrecordfileinfotable : public zqLocalRecordFileIndex
{
    Q_OBJECT
public:
    explicit zqlocalmanualrecordfileinfotable(QObject *parent = nullptr);

    // Blocking: writes the open entry of the channel (end taken when it has none) if it lasts a second, then
    // releases it.
    void closeFileInfo(quint64 channelId, const QDateTime &end);
    // Blocking, at shutdown: every open entry that lasts a second, in one transaction.
    void closeAll();
    bool addFileInfo(const zqLocalRecordFileInfo &entry);
    // SaveTime follows the recorded span only when the writer left it unknown.
    void readFileTimes(zqLocalRecordFileInfo &entry) const override;

    // Queues the search by save start and answers 1047 (channel, 0) once the list is filled; rows of files that
    // are gone are deleted on the way. The caller keeps the list and owns what lands in it.
    bool queryFilesByTime(QList<zqLocalRecordFileInfo *> *out, quint64 channelId, const QDateTime &begin,
                          const QDateTime &end, QObject *receiver);
    // Blocking, whole days; rows of missing files are left.
    void queryFilesSync(QList<zqLocalRecordFileInfo *> *out, quint64 channelId, const QDate &first, const QDate &last);

    // Start-up upgrade, inside a job on "Local" after the alarm table's.
    static void checkTable(zqdatabase *db);

protected:
    bool indexes(const zqLocalRecordFileInfo &entry) const override;
    // Lasts at least a second.
    bool isComplete(const zqLocalRecordFileInfo &entry) const override;
    void writeEntry(zqLocalRecordFileInfo &entry) override;
};
