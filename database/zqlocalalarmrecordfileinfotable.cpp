#include "zqlocalalarmrecordfileinfotable.h"

#include "databasewrap.h"
#include "zqdbtransaction.h"
#include "zqlocalrecordfileinfo.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

const char *const zqlocalalarmrecordfileinfotable::kBaseName = "TLocalAlarmRecordFileInfo";

namespace {

const char *const kCreate = "CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, GroupDevId INTEGER, "
                            "ChannelId INTEGER, filePath TEXT, StartTime TEXT, EndTime TEXT, Factory INTEGER, "
                            "AlarmType INTEGER, SaveStartTime TEXT, SaveTime TEXT, Lock BOOL)";
const char *const kInsert = "INSERT INTO %1 (GroupDevId, ChannelId, filePath ,StartTime,EndTime,Factory,AlarmType,"
                            "SaveStartTime,SaveTime,Lock) VALUES(?,?,?,?,?,?,?,?,?,?)";
const char *const kDayFormat = "yyyyMMdd";

DataBaseWrap *localDb() { return DataBaseWrap::getDataBase(QStringLiteral("Local")); }

// Names that reach SQL text: the base name and a day in exactly eight digits.
bool isDayTable(const QString &table)
{
    static const QRegularExpression pattern(QStringLiteral("^TLocalAlarmRecordFileInfo_[0-9]{8}$"));
    return pattern.match(table).hasMatch();
}

QString dayTable(const QDate &day)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(zqlocalalarmrecordfileinfotable::kBaseName),
                                       day.toString(QLatin1String(kDayFormat)));
}

QVariantList rowValues(const zqLocalRecordFileInfo &entry)
{
    return {qint64(entry.GroupDevId), qint64(entry.ChannelId), entry.filePath,
            zqLocalRecordFileIndex::timeText(entry.StartTime), zqLocalRecordFileIndex::timeText(entry.EndTime),
            entry.Factory, entry.AlarmType, zqLocalRecordFileIndex::timeText(entry.SaveStartTime),
            zqLocalRecordFileIndex::timeText(entry.SaveTime), entry.Lock};
}

bool createTable(zqdatabase *db, const QString &table)
{
    const bool ok = db && db->exec(QString::fromLatin1(kCreate).arg(table));
    if (!ok)
        qDebug() << "zqlocalalarmrecordfileinfotable: create failed:" << table;
    return ok;
}

qint64 insertRow(zqdatabase *db, const QString &table, const QVariantList &values)
{
    if (!db || !db->exec(QString::fromLatin1(kInsert).arg(table), values)) {
        if (db)
            qDebug() << "sql errno:" << db->lastError();
        return 0;
    }
    return db->lastInsertId();
}

QString idList(const QList<quint64> &ids)
{
    QStringList texts;
    for (quint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// The table last made; shared by every saving table object.
QString &ensuredTable()
{
    static QString name;
    return name;
}

} // namespace

zqlocalalarmrecordfileinfotable::zqlocalalarmrecordfileinfotable(QObject *parent)
    : zqLocalRecordFileIndex(parent)
{
}

bool zqlocalalarmrecordfileinfotable::indexes(const zqLocalRecordFileInfo &entry) const
{
    return !entry.filePath.isEmpty();
}

bool zqlocalalarmrecordfileinfotable::isComplete(const zqLocalRecordFileInfo &entry) const
{
    return entry.StartTime.isValid() && entry.EndTime.isValid();
}

void zqlocalalarmrecordfileinfotable::writeEntry(zqLocalRecordFileInfo &entry) { saveFileInfo(entry); }

QString zqlocalalarmrecordfileinfotable::tableNameForFile(const QString &filePath)
{
    // Native paths of either family; the folder holding the file names the day.
    QStringList parts = filePath.split(QRegularExpression(QStringLiteral("[\\\\/]")));
    if (parts.size() < 2)
        return QString();
    parts.removeLast();
    const QString table = QStringLiteral("%1_%2").arg(QLatin1String(kBaseName), parts.last());
    return isDayTable(table) ? table : QString();
}

bool zqlocalalarmrecordfileinfotable::ensureTable(const QString &table)
{
    if (table == ensuredTable())
        return true;
    bool ok = false;
    localDb()->sendSql([&](zqdatabase *db) { ok = createTable(db, table); });
    // A table that could not be made is tried again by the next save.
    if (ok)
        ensuredTable() = table;
    return ok;
}

bool zqlocalalarmrecordfileinfotable::saveFileInfo(zqLocalRecordFileInfo &entry)
{
    const QString table = tableNameForFile(entry.filePath);
    if (table.isEmpty()) {
        qDebug() << "zqlocalalarmrecordfileinfotable::saveFileInfo: not in a day folder:" << entry.filePath;
        return false;
    }
    if (!ensureTable(table))
        return false;
    const QVariantList values = rowValues(entry);
    qint64 id = 0;
    localDb()->sendSql([&](zqdatabase *db) { id = insertRow(db, table, values); });
    if (id != 0)
        entry.ID = quint64(id);
    else
        ensuredTable().clear(); // the next save makes the table again should it have gone
    return entry.ID != 0;
}

void zqlocalalarmrecordfileinfotable::save(const QList<zqLocalRecordFileInfo *> &entries)
{
    struct Row
    {
        zqLocalRecordFileInfo *entry;
        QString table;
        QVariantList values;
        qint64 id = 0;
    };
    QList<Row> rows;
    for (zqLocalRecordFileInfo *entry : entries) {
        const QString table = tableNameForFile(entry->filePath);
        if (table.isEmpty())
            qDebug() << "zqlocalalarmrecordfileinfotable: not in a day folder:" << entry->filePath;
        else
            rows << Row{entry, table, rowValues(*entry)};
    }
    if (rows.isEmpty())
        return;
    QSet<QString> made;
    localDb()->sendSql([&](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        QSet<QString> failed;
        for (Row &row : rows) {
            if (!made.contains(row.table) && !failed.contains(row.table))
                (createTable(db, row.table) ? made : failed).insert(row.table);
            if (made.contains(row.table))
                row.id = insertRow(db, row.table, row.values);
        }
    });
    for (const Row &row : qAsConst(rows))
        row.entry->ID = quint64(row.id);
    if (made.contains(rows.last().table))
        ensuredTable() = rows.last().table;
}

void zqlocalalarmrecordfileinfotable::saveAllFileInfos()
{
    QList<zqLocalRecordFileInfo *> entries = takeAll();
    const QDateTime now = QDateTime::currentDateTime();
    for (zqLocalRecordFileInfo *entry : qAsConst(entries)) {
        if (!entry->EndTime.isValid())
            entry->EndTime = now;
    }
    // Each file goes into the table of its own day, which the save makes when missing.
    save(entries);
    qDeleteAll(entries);
}

void zqlocalalarmrecordfileinfotable::readFileTimes(zqLocalRecordFileInfo &entry) const { readTimes(entry, true); }

void zqlocalalarmrecordfileinfotable::closeFileInfo(quint64 channelId)
{
    closeEntry(channelId, QDateTime::currentDateTime());
}

void zqlocalalarmrecordfileinfotable::closeAll()
{
    if (openCount() == 0)
        return;
    for (quint64 channel : openChannels())
        emit planRequested(channel, true);
    saveAllFileInfos();
}

bool zqlocalalarmrecordfileinfotable::tableExists(const QString &table) const
{
    bool found = false;
    localDb()->sendSql([&](zqdatabase *db) {
        found = db && db->exec(QStringLiteral("select * from sqlite_master where type='table' and name=?;"), {table})
                && db->getQuery().next();
    });
    return found;
}

bool zqlocalalarmrecordfileinfotable::queryFilesByChannel(const QList<qint32> &alarmTypes, quint64 channelId,
                                                          const QDateTime &begin, const QDateTime &end,
                                                          QObject *receiver, QList<zqLocalRecordFileInfo *> *out)
{
    const QString table = dayTable(begin.date());
    if (!out || !begin.isValid() || !tableExists(table))
        return false;
    QStringList types;
    for (qint32 type : alarmTypes)
        types << QString::number(type);
    const QString sql = QStringLiteral("select * from %1 where ChannelId= ? and AlarmType IN(%2)").arg(table, types.join(QLatin1Char(',')));
    QPointer<QObject> target(receiver);
    QThread *owner = QThread::currentThread();
    localDb()->postSql([=](zqdatabase *db) {
        QList<quint64> missing;
        if (db && db->exec(sql, {qint64(channelId)})) {
            QSqlQuery &query = db->getQuery();
            while (query.next()) {
                const QString path = query.value(3).toString();
                if (!QFileInfo::exists(path)) {
                    missing << query.value(0).toULongLong();
                    continue;
                }
                const QDateTime saveStart = parseTime(query.value(8).toString());
                const QDateTime endTime = parseTime(query.value(5).toString());
                if (!(begin <= saveStart && saveStart < end && lastsASecond(saveStart, endTime)))
                    continue;
                zqLocalRecordFileInfo *entry = entryForThread(owner);
                entry->ID = query.value(0).toULongLong();
                entry->GroupDevId = query.value(1).toULongLong();
                entry->ChannelId = query.value(2).toULongLong();
                entry->filePath = path;
                entry->StartTime = parseTime(query.value(4).toString());
                entry->EndTime = endTime;
                entry->Factory = query.value(6).toInt();
                entry->AlarmType = query.value(7).toInt();
                entry->SaveStartTime = saveStart;
                entry->SaveTime = parseTime(query.value(9).toString());
                entry->Lock = query.value(10).toBool();
                entry->valid = entry->StartTime.isValid() && entry->EndTime.isValid();
                out->append(entry);
            }
        }
        for (quint64 id : qAsConst(missing)) {
            if (!db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {qint64(id)}))
                qDebug() << "sql errno:" << db->lastError();
        }
        postQueryDone(target, channelId);
    });
    return true;
}

bool zqlocalalarmrecordfileinfotable::setLock(const QDate &day, const QList<quint64> &ids, bool lock)
{
    const QString joined = idList(ids);
    if (joined.isEmpty())
        return true;
    const QString sql = QStringLiteral("UPDATE %1 SET Lock = ? WHERE ID IN (%2)").arg(dayTable(day), joined);
    bool ok = false;
    localDb()->sendSql([&](zqdatabase *db) {
        ok = db && db->exec(sql, {lock});
        if (db && !ok)
            qDebug() << "sql errno:" << db->lastError();
    });
    return ok;
}

QStringList zqlocalalarmrecordfileinfotable::queryUnlockedFilesOnDrive(int days, const QString &drive, int limit)
{
    QStringList paths;
    if (days < 0 || drive.isEmpty())
        return paths;
    const QDate today = QDate::currentDate();
    localDb()->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' and "
                                            "name like'TLocalAlarmRecordFileInfo_%' ORDER BY name ASC")))
            return;
        QStringList due;
        QSqlQuery &list = db->getQuery();
        while (list.next()) {
            const QString table = list.value(0).toString();
            QDate day;
            if (isDayTable(table) && isTableExpired(&day, table, days))
                due << table;
        }
        for (const QString &table : qAsConst(due)) {
            QDate day;
            isTableExpired(&day, table, days);
            QString sql = QStringLiteral("SELECT ID, filePath FROM %1 WHERE Lock = 0 AND "
                                         "SUBSTR(filePath, 1, LENGTH(?)) = ? ORDER BY ID").arg(table);
            if (day == today)
                sql += QStringLiteral(" LIMIT %1").arg(qMax(0, limit));
            if (!db->exec(sql, {drive, drive}))
                continue;
            QList<quint64> ids;
            while (db->getQuery().next()) {
                ids << db->getQuery().value(0).toULongLong();
                paths << db->getQuery().value(1).toString();
            }
            if (paths.isEmpty())
                continue;
            // Exactly the rows of the files handed back, so no file loses its row without being named.
            if (!db->exec(QStringLiteral("DELETE FROM %1 WHERE ID IN (%2)").arg(table, idList(ids))))
                qDebug() << "sql errno:" << db->lastError();
            break;
        }
    });
    return paths;
}

bool zqlocalalarmrecordfileinfotable::isTableExpired(QDate *date, const QString &table, int days)
{
    if (table.isEmpty())
        return false;
    const QDate day = QDate::fromString(table.mid(table.indexOf(QLatin1Char('_')) + 1), QLatin1String(kDayFormat));
    if (date)
        *date = day;
    if (!day.isValid() || days < 0)
        return false;
    return days == 0 || day.addDays(days) <= QDate::currentDate();
}

void zqlocalalarmrecordfileinfotable::checkTable(zqdatabase *db)
{
    if (!db)
        return;
    const QString table = QLatin1String(kBaseName);
    addColumn(db, table, QStringLiteral("SaveStartTime"), QStringLiteral("TEXT"), QStringLiteral("''"));
    addColumn(db, table, QStringLiteral("SaveTime"), QStringLiteral("TEXT"), QStringLiteral("''"));
    // Files indexed before the lock existed count as locked; the SQLite of SQLCipher has no TRUE.
    addColumn(db, table, QStringLiteral("Lock"), QStringLiteral("TEXT"), QStringLiteral("1"));
}
