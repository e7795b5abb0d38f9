#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QSqlQuery;
class QThread;
class zqdatabase;
class zqLocalRecordFileInfo;

// What the alarm and the manual record file tables share: the open set of the files being written, one per
// channel and owned here, the reading of a file's own times and the texts of the time columns. GUI thread only.
class zqLocalRecordFileIndex : public QObject
{
    Q_OBJECT
public:
    // Reads a record file's first and last moment; false when it cannot (a missing or foreign file).
    using FileTimeReader = std::function<bool(const QString &path, QDateTime *begin, QDateTime *end)>;
    // Time columns sort in time order as text.
    static const char *const kTimeFormat;

    ~zqLocalRecordFileIndex() override;

    // Takes the entry over. An entry the table does not index is released. A second entry of a channel closes
    // the first as closing the channel now would, so the earlier file keeps its row.
    void registerFileInfo(zqLocalRecordFileInfo *entry);
    // Fills the entry's next missing time (start, then end; save start, then save time) and writes and releases
    // it once it is complete (true); otherwise it stays open.
    bool closeFileInfoAt(quint64 channelId, const QDateTime &time);
    // The file's own times replace the entry's, when the reader knows them.
    virtual void readFileTimes(zqLocalRecordFileInfo &entry) const = 0;
    // The open entry of the channel, or null; it stays owned here.
    zqLocalRecordFileInfo *openEntry(quint64 channelId) const;
    int openCount() const { return int(m_open.size()); }

    // The device layer installs the reader; without one a file keeps the times its writer gave.
    static void setFileTimeReader(const FileTimeReader &reader);
    static QString timeText(const QDateTime &time);
    static QDateTime parseTime(const QString &text);
    // The entry of a row read in a job, handed to the thread of the list's owner.
    static zqLocalRecordFileInfo *entryForThread(QThread *owner);

signals:
    // A file of the channel is indexed: the local-recording schedule registers the channel.
    void planRequested(quint64 channelId, bool checked);

protected:
    explicit zqLocalRecordFileIndex(QObject *parent);

    virtual bool indexes(const zqLocalRecordFileInfo &entry) const = 0;
    // Whether a closed entry gets a row.
    virtual bool isComplete(const zqLocalRecordFileInfo &entry) const = 0;
    virtual void writeEntry(zqLocalRecordFileInfo &entry) = 0;

    // Takes the open entry of the channel out, ends it at end unless it has an end, and writes it when complete.
    void closeEntry(quint64 channelId, const QDateTime &end);

    std::unique_ptr<zqLocalRecordFileInfo> takeEntry(quint64 channelId);
    QList<quint64> openChannels() const;
    // The open entries in ascending channel order, taken out of the set.
    QList<zqLocalRecordFileInfo *> takeAll();
    // The file's own times replace the entry's; SaveTime follows the recorded span, when alwaysSaveTime is
    // false only while it is not yet known.
    static void readTimes(zqLocalRecordFileInfo &entry, bool alwaysSaveTime);
    static bool lastsASecond(const QDateTime &from, const QDateTime &to);
    // Upgrade step inside a job: a missing column is added and set to the value.
    static void addColumn(zqdatabase *db, const QString &table, const QString &column, const QString &type,
                          const QString &value);
    // Answer 1047 to a query (channel, 0).
    static void postQueryDone(const QPointer<QObject> &receiver, quint64 channelId);

private:
    std::map<quint64, zqLocalRecordFileInfo *> m_open;
};
