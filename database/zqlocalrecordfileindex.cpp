#include "zqlocalrecordfileindex.h"

#include "qlocalpbdataevent.h"
#include "zqdatabase.h"
#include "zqeventtypes.h"
#include "zqlocalrecordfileinfo.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

const char *const zqLocalRecordFileIndex::kTimeFormat = "yyyyMMdd hh:mm:ss";

namespace {
zqLocalRecordFileIndex::FileTimeReader &fileTimeReader()
{
    static zqLocalRecordFileIndex::FileTimeReader reader;
    return reader;
}
} // namespace

zqLocalRecordFileIndex::zqLocalRecordFileIndex(QObject *parent)
    : QObject(parent)
{
}

zqLocalRecordFileIndex::~zqLocalRecordFileIndex()
{
    for (auto &open : m_open)
        delete open.second;
}

void zqLocalRecordFileIndex::registerFileInfo(zqLocalRecordFileInfo *entry)
{
    if (!entry)
        return;
    if (!indexes(*entry)) {
        delete entry;
        return;
    }
    // The earlier file of the channel ended when the writer began this one.
    while (m_open.count(entry->ChannelId))
        closeEntry(entry->ChannelId, QDateTime::currentDateTime());
    m_open[entry->ChannelId] = entry;
}

zqLocalRecordFileInfo *zqLocalRecordFileIndex::openEntry(quint64 channelId) const
{
    const auto it = m_open.find(channelId);
    return it == m_open.end() ? nullptr : it->second;
}

std::unique_ptr<zqLocalRecordFileInfo> zqLocalRecordFileIndex::takeEntry(quint64 channelId)
{
    const auto it = m_open.find(channelId);
    if (it == m_open.end())
        return nullptr;
    std::unique_ptr<zqLocalRecordFileInfo> entry(it->second);
    m_open.erase(it);
    return entry;
}

QList<quint64> zqLocalRecordFileIndex::openChannels() const
{
    QList<quint64> channels;
    for (const auto &open : m_open)
        channels << open.first;
    return channels;
}

QList<zqLocalRecordFileInfo *> zqLocalRecordFileIndex::takeAll()
{
    QList<zqLocalRecordFileInfo *> entries;
    for (auto &open : m_open)
        entries << open.second;
    m_open.clear();
    return entries;
}

void zqLocalRecordFileIndex::setFileTimeReader(const FileTimeReader &reader) { fileTimeReader() = reader; }

QString zqLocalRecordFileIndex::timeText(const QDateTime &time)
{
    return time.isValid() ? QLocale::c().toString(time, QLatin1String(kTimeFormat)) : QString();
}

QDateTime zqLocalRecordFileIndex::parseTime(const QString &text)
{
    return QLocale::c().toDateTime(text, QLatin1String(kTimeFormat));
}

void zqLocalRecordFileIndex::closeEntry(quint64 channelId, const QDateTime &end)
{
    std::unique_ptr<zqLocalRecordFileInfo> entry = takeEntry(channelId);
    if (!entry)
        return;
    emit planRequested(channelId, true);
    if (!entry->EndTime.isValid())
        entry->EndTime = end;
    entry->SaveTime = QDateTime::currentDateTime();
    if (isComplete(*entry)) {
        readFileTimes(*entry);
        writeEntry(*entry);
    }
}

bool zqLocalRecordFileIndex::closeFileInfoAt(quint64 channelId, const QDateTime &time)
{
    zqLocalRecordFileInfo *open = openEntry(channelId);
    if (!open)
        return false;
    if (!open->StartTime.isValid())
        open->StartTime = time;
    else if (!open->EndTime.isValid())
        open->EndTime = time;
    if (!open->SaveStartTime.isValid())
        open->SaveStartTime = time;
    else if (!open->SaveTime.isValid())
        open->SaveTime = time;
    if (!isComplete(*open))
        return false;
    std::unique_ptr<zqLocalRecordFileInfo> entry = takeEntry(channelId);
    emit planRequested(channelId, true);
    readFileTimes(*entry);
    writeEntry(*entry);
    return true;
}

void zqLocalRecordFileIndex::readTimes(zqLocalRecordFileInfo &entry, bool alwaysSaveTime)
{
    QDateTime begin;
    QDateTime end;
    const FileTimeReader &reader = fileTimeReader();
    if (reader && reader(entry.filePath, &begin, &end)) {
        if (begin.isValid())
            entry.StartTime = begin;
        if (end.isValid())
            entry.EndTime = end;
    }
    if (entry.SaveStartTime.isValid() && (alwaysSaveTime || !entry.SaveTime.isValid()))
        entry.SaveTime = entry.SaveStartTime.addSecs(entry.StartTime.secsTo(entry.EndTime));
    if (entry.StartTime.isValid() && entry.EndTime.isValid())
        entry.valid = true;
}

bool zqLocalRecordFileIndex::lastsASecond(const QDateTime &from, const QDateTime &to)
{
    return from.isValid() && to.isValid() && from.secsTo(to) >= 1;
}

zqLocalRecordFileInfo *zqLocalRecordFileIndex::entryForThread(QThread *owner)
{
    auto *entry = new zqLocalRecordFileInfo;
    if (owner && owner != QThread::currentThread())
        entry->moveToThread(owner);
    return entry;
}

void zqLocalRecordFileIndex::postQueryDone(const QPointer<QObject> &receiver, quint64 channelId)
{
    QObject *target = receiver.data();
    if (target)
        QCoreApplication::postEvent(target,
                                    new QLocalPbDataEvent(zqEventType::kLocalFileStep, qint64(channelId), 0, target));
}

void zqLocalRecordFileIndex::addColumn(zqdatabase *db, const QString &table, const QString &column,
                                       const QString &type, const QString &value)
{
    if (db->columnExists(table, column))
        return;
    if (db->upgrade(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, type)))
        db->exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, value));
}
