#include "zqlocalmanualrecordfileinfotable.h"

#include "databasewrap.h"
#include "zqdbtransaction.h"
#include "zqlocalrecordfileinfo.h"

#include <QDebug>
#include <QFileInfo>
#include <QThread>

namespace {

const char *const kInsert = "INSERT INTO TLocalManualRecordFileInfo (GroupDevId, ChannelId, filePath ,StartTime,"
                            "EndTime,Factory,SaveStartTime,SaveTime)values(?,?,?,?,?,?,?,?)";
const char *const kSelect = "SELECT ID, GroupDevId, ChannelId, filePath, StartTime, EndTime, Factory,SaveStartTime,"
                            "SaveTime FROM TLocalManualRecordFileInfo WHERE ChannelId = ? AND SaveStartTime >= ? "
                            "AND SaveStartTime <= ?";

DataBaseWrap *localDb() { return DataBaseWrap::getDataBase(QStringLiteral("Local")); }

QVariantList rowValues(const zqLocalRecordFileInfo &entry)
{
    return {qint64(entry.GroupDevId), qint64(entry.ChannelId), entry.filePath,
            zqLocalRecordFileIndex::timeText(entry.StartTime), zqLocalRecordFileIndex::timeText(entry.EndTime),
            entry.Factory, zqLocalRecordFileIndex::timeText(entry.SaveStartTime),
            zqLocalRecordFileIndex::timeText(entry.SaveTime)};
}

bool insertRow(zqdatabase *db, const QVariantList &values)
{
    const bool ok = db && db->exec(QString::fromLatin1(kInsert), values);
    if (db && !ok)
        qDebug() << "sql :" << kInsert << "sql errno:" << db->lastError();
    return ok;
}

} // namespace

zqlocalmanualrecordfileinfotable::zqlocalmanualrecordfileinfotable(QObject *parent)
    : zqLocalRecordFileIndex(parent)
{
}

bool zqlocalmanualrecordfileinfotable::indexes(const zqLocalRecordFileInfo &) const { return true; }

bool zqlocalmanualrecordfileinfotable::isComplete(const zqLocalRecordFileInfo &entry) const
{
    return lastsASecond(entry.StartTime, entry.EndTime);
}

void zqlocalmanualrecordfileinfotable::writeEntry(zqLocalRecordFileInfo &entry) { addFileInfo(entry); }

void zqlocalmanualrecordfileinfotable::readFileTimes(zqLocalRecordFileInfo &entry) const { readTimes(entry, false); }

bool zqlocalmanualrecordfileinfotable::addFileInfo(const zqLocalRecordFileInfo &entry)
{
    bool ok = false;
    const QVariantList values = rowValues(entry);
    localDb()->sendSql([&](zqdatabase *db) { ok = insertRow(db, values); });
    return ok;
}

void zqlocalmanualrecordfileinfotable::closeFileInfo(quint64 channelId, const QDateTime &end)
{
    closeEntry(channelId, end);
}

void zqlocalmanualrecordfileinfotable::closeAll()
{
    if (openCount() == 0)
        return;
    for (quint64 channel : openChannels())
        emit planRequested(channel, true);
    const QList<zqLocalRecordFileInfo *> entries = takeAll();
    const QDateTime now = QDateTime::currentDateTime();
    QList<QVariantList> rows;
    for (zqLocalRecordFileInfo *entry : entries) {
        if (!entry->EndTime.isValid())
            entry->EndTime = now;
        if (lastsASecond(entry->StartTime, entry->EndTime))
            rows << rowValues(*entry);
    }
    qDeleteAll(entries);
    if (rows.isEmpty())
        return;
    localDb()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        for (const QVariantList &values : qAsConst(rows))
            insertRow(db, values);
    });
}

namespace {

// Reads the rows of kSelect; entries of files that exist and last a second go to out, labelled manual, made for
// the owner's thread; the ids of rows whose files are gone go to missing.
void readRows(zqdatabase *db, const QVariantList &values, QThread *owner, QList<zqLocalRecordFileInfo *> *out,
              QList<qint64> *missing)
{
    if (!db || !db->exec(QString::fromLatin1(kSelect), values))
        return;
    QSqlQuery &query = db->getQuery();
    while (query.next()) {
        const QString path = query.value(3).toString();
        if (!QFileInfo::exists(path)) {
            missing->append(query.value(0).toLongLong());
            continue;
        }
        const QDateTime start = zqLocalRecordFileIndex::parseTime(query.value(4).toString());
        const QDateTime end = zqLocalRecordFileIndex::parseTime(query.value(5).toString());
        if (start.secsTo(end) < 1 || !start.isValid() || !end.isValid())
            continue;
        zqLocalRecordFileInfo *entry = zqLocalRecordFileIndex::entryForThread(owner);
        entry->ID = quint64(query.value(0).toLongLong());
        entry->GroupDevId = quint64(query.value(1).toLongLong());
        entry->ChannelId = quint64(query.value(2).toLongLong());
        entry->filePath = path;
        entry->StartTime = start;
        entry->EndTime = end;
        entry->Factory = query.value(6).toInt();
        entry->SaveStartTime = zqLocalRecordFileIndex::parseTime(query.value(7).toString());
        entry->SaveTime = zqLocalRecordFileIndex::parseTime(query.value(8).toString());
        entry->valid = true;
        entry->AlarmType = zqLocalRecordFileInfo::kManualType;
        out->append(entry);
    }
}

} // namespace

bool zqlocalmanualrecordfileinfotable::queryFilesByTime(QList<zqLocalRecordFileInfo *> *out, quint64 channelId,
                                                        const QDateTime &begin, const QDateTime &end, QObject *receiver)
{
    QPointer<QObject> target(receiver);
    QThread *owner = QThread::currentThread();
    const QVariantList values{qint64(channelId), timeText(begin), timeText(end)};
    localDb()->postSql([=](zqdatabase *db) {
        QList<qint64> missing;
        if (out)
            readRows(db, values, owner, out, &missing);
        for (qint64 id : qAsConst(missing)) {
            if (!db->exec(QStringLiteral("DELETE FROM TLocalManualRecordFileInfo WHERE ID = ?"), {id}))
                qDebug() << "sql errno:" << db->lastError();
        }
        postQueryDone(target, channelId);
    });
    return true;
}

void zqlocalmanualrecordfileinfotable::queryFilesSync(QList<zqLocalRecordFileInfo *> *out, quint64 channelId,
                                                      const QDate &first, const QDate &last)
{
    if (!out)
        return;
    const QVariantList values{qint64(channelId), timeText(QDateTime(first, QTime(0, 0))),
                              timeText(QDateTime(last, QTime(23, 59, 59)))};
    QList<qint64> missing;
    QThread *owner = QThread::currentThread();
    localDb()->sendSql([&](zqdatabase *db) { readRows(db, values, owner, out, &missing); });
}

void zqlocalmanualrecordfileinfotable::checkTable(zqdatabase *db)
{
    if (!db)
        return;
    const QString table = QStringLiteral("TLocalManualRecordFileInfo");
    addColumn(db, table, QStringLiteral("SaveStartTime"), QStringLiteral("TEXT"), QStringLiteral("''"));
    addColumn(db, table, QStringLiteral("SaveTime"), QStringLiteral("TEXT"), QStringLiteral("''"));
}
