#pragma once

#include "zqlocalrecordfileindex.h"

#include <QDate>
#include <QStringList>

class zqdatabase;

// The alarm recordings written on this computer, one table per day TLocalAlarmRecordFileInfo_<yyyyMMdd> on
// "Local", named after the day folder that holds the file. GUI thread; the statements run on the worker.
class zqlocalalarmrecordfileinfotable : public zqLocalRecordFileIndex
{
    Q_OBJECT
public:
    static const char *const kBaseName;

    explicit zqlocalalarmrecordfileinfotable(QObject *parent = nullptr);

    // Blocking: writes the open entry of the channel with the current time as its end, then releases it.
    void closeFileInfo(quint64 channelId);
    // Blocking, at shutdown: every open entry into the table of its own day, in one transaction.
    void closeAll();
    // Blocking; true when the row got an id.
    bool saveFileInfo(zqLocalRecordFileInfo &entry);
    void saveAllFileInfos();
    // SaveTime always follows the recorded span.
    void readFileTimes(zqLocalRecordFileInfo &entry) const override;

    // The day table of a file: empty unless the folder holding it is a day "yyyyMMdd" in digits.
    static QString tableNameForFile(const QString &filePath);
    bool tableExists(const QString &table) const;
    // Queues the search of a day (begin's) and answers 1047 (channel, 0) once the list is filled; false, with
    // no answer, when the day has no table. The caller keeps the list and owns what lands in it; rows of files
    // that are gone are deleted on the way.
    bool queryFilesByChannel(const QList<qint32> &alarmTypes, quint64 channelId, const QDateTime &begin,
                             const QDateTime &end, QObject *receiver, QList<zqLocalRecordFileInfo *> *out);
    // Blocking; true when nothing was to change or the update ran.
    bool setLock(const QDate &day, const QList<quint64> &ids, bool lock);
    // Blocking: the unlocked files of the oldest due day under the storage root (a path prefix), at most limit
    // from today's table; exactly the rows of the returned files are deleted, the files are the caller's.
    QStringList queryUnlockedFilesOnDrive(int days, const QString &drive, int limit);

    static bool isTableExpired(QDate *date, const QString &table, int days);
    // Start-up upgrade of the template's undated table, inside a job on "Local".
    static void checkTable(zqdatabase *db);

protected:
    bool indexes(const zqLocalRecordFileInfo &entry) const override;
    // Start and end known.
    bool isComplete(const zqLocalRecordFileInfo &entry) const override;
    void writeEntry(zqLocalRecordFileInfo &entry) override;

private:
    // Runs the CREATE when the table is not the one last made; remembers it only when it was made.
    bool ensureTable(const QString &table);
    // One transaction; each entry into the table of its own day.
    void save(const QList<zqLocalRecordFileInfo *> &entries);
};
