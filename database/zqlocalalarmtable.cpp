#include "zqlocalalarmtable.h"

#include "databasewrap.h"
#include "qlocalpbdataevent.h"
#include "zqlocalrecordfileinfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QStringList>

#include <cstring>

namespace {

DataBaseWrap *localDb() { return DataBaseWrap::getDataBase(QStringLiteral("Local")); }

// Types from 128 on share the second word's bits.
int byteOf(int type, int which) { return which * localflag::kSetSize + (type >= 64 ? 8 : 0) + (type % 64) / 8; }

QString updateSql(const QString &table, int day)
{
    return QStringLiteral("UPDATE %1 SET day%2 = ? WHERE ChannelID = ?").arg(table).arg(day);
}

void writeDay(zqdatabase *db, const QString &table, int day, quint64 channelId, const localflag &value)
{
    if (!db->exec(updateSql(table, day), {value.toBytes(), qint64(channelId)}))
        qDebug() << "sql errno:" << db->lastError();
}

// The day's value of the channel (zero bytes without a row); false when the read failed.
bool readDay(zqdatabase *db, const QString &table, int day, quint64 channelId, localflag *value)
{
    if (!db->exec(QStringLiteral("SELECT day%1 FROM %2 WHERE ChannelID = ?").arg(day).arg(table), {qint64(channelId)}))
        return false;
    while (db->getQuery().next())
        *value = localflag::fromBytes(db->getQuery().value(0).toByteArray());
    return true;
}

bool createMonthTable(zqdatabase *db, const QString &table, int days)
{
    QString sql = QStringLiteral("CREATE TABLE %1(ChannelID INTEGER").arg(table);
    for (int day = 1; day <= days; ++day)
        sql += QStringLiteral(",day%1 BLOB").arg(day);
    return db->exec(sql + QStringLiteral(");"));
}

} // namespace

void localflag::set(int type, int which)
{
    if (type >= 0)
        bytes[byteOf(type, which)] |= (1u << (type % 8));
}

bool localflag::has(int type, int which) const
{
    return type >= 0 && (bytes[byteOf(type, which)] & (1u << (type % 8)));
}

void localflag::clear(const QByteArray &mask, int which)
{
    for (int i = 0; i < kSetSize && i < mask.size(); ++i)
        bytes[which * kSetSize + i] &= ~quint8(mask.at(i));
}

QByteArray localflag::toBytes() const { return QByteArray(reinterpret_cast<const char *>(bytes), kSize); }

localflag localflag::fromBytes(const QByteArray &value)
{
    localflag flag;
    std::memcpy(flag.bytes, value.constData(), size_t(qMin(value.size(), kSize)));
    return flag;
}

QByteArray localflag::typeMask(int type)
{
    localflag flag;
    flag.set(type, Pictures);
    return flag.toBytes().left(kSetSize);
}

zqlocalalarmtable::zqlocalalarmtable(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<localflag>("localflag");
    qRegisterMetaType<QList<localflag>>();
}

QString zqlocalalarmtable::monthTable(const QDate &date)
{
    return QStringLiteral("TLocalAlarm") + date.toString(QStringLiteral("yyyyMM"));
}

QMap<quint64, QPair<QDate, int>> &zqlocalalarmtable::recordings(int type)
{
    if (type == zqLocalRecordFileInfo::kManualType)
        return m_manual;
    return type == zqLocalRecordFileInfo::kRecorderType ? m_recorder : m_alarm;
}

void zqlocalalarmtable::recordStarted(const QDate &date, quint64 channelId, int type)
{
    recordings(type).insert(channelId, qMakePair(date, type));
}

void zqlocalalarmtable::recordFinished(quint64 channelId, int type)
{
    QMap<quint64, QPair<QDate, int>> &map = recordings(type);
    const auto it = map.find(channelId);
    if (it == map.end())
        return;
    const QPair<QDate, int> started = it.value();
    map.erase(it);
    markDay(started.first, channelId, started.second, localflag::Records);
}

void zqlocalalarmtable::markDay(const QDate &date, quint64 channelId, int type, int which)
{
    if (!date.isValid())
        return;
    const QString table = monthTable(date);
    const int days = date.daysInMonth();
    const int day = date.day();
    localDb()->postSql([=](zqdatabase *db) {
        if (!db)
            return;
        if (db->exec(QStringLiteral("SELECT count(*) from sqlite_master WHERE type='table' AND name='%1'").arg(table))
            && db->getQuery().next()) {
            const int count = db->getQuery().value(0).toInt();
            qDebug() << QStringLiteral("TLocalAlarm%1 exist:").arg(date.toString(QStringLiteral("yyyyMM"))) << count;
            if (count == 0)
                createMonthTable(db, table, days);
        }
        if (!db->exec(QStringLiteral("SELECT count(*) FROM %1 WHERE ChannelID = ? LIMIT 1").arg(table),
                      {qint64(channelId)})
            || !db->getQuery().next())
            return;
        if (db->getQuery().value(0).toInt() != 0) {
            localflag value;
            if (!readDay(db, table, day, channelId, &value))
                return;
            value.set(type, which);
            writeDay(db, table, day, channelId, value);
            return;
        }
        QString columns = QStringLiteral("ChannelID");
        QString names = QStringLiteral(":ChannelID");
        QVariantList values{qint64(channelId)};
        for (int d = 1; d <= days; ++d) {
            columns += QStringLiteral(",day%1").arg(d);
            names += QStringLiteral(", :day%1").arg(d);
            localflag value;
            if (d == day)
                value.set(type, which);
            values << value.toBytes();
        }
        if (!db->exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, columns, names), values))
            qDebug() << "sql errno:" << db->lastError();
    });
}

void zqlocalalarmtable::clearDayMarks(const QDate &date, const QList<quint64> &channels, const QByteArray &mask,
                                      int which)
{
    if (!date.isValid() || channels.isEmpty())
        return;
    const QString table = monthTable(date);
    const int day = date.day();
    localDb()->postSql([=](zqdatabase *db) {
        if (!db)
            return;
        for (quint64 channel : channels) {
            localflag value;
            if (!readDay(db, table, day, channel, &value))
                continue;
            value.clear(mask, which);
            writeDay(db, table, day, channel, value);
        }
    });
}

void zqlocalalarmtable::clearRecordTypeOfDay(const QDate &date, int type)
{
    if (!date.isValid())
        return;
    const QString table = monthTable(date);
    const int day = date.day();
    localDb()->postSql([=](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("SELECT ChannelID, day%1 FROM %2").arg(day).arg(table)))
            return;
        QList<QPair<quint64, localflag>> rows;
        while (db->getQuery().next())
            rows << qMakePair(db->getQuery().value(0).toULongLong(),
                              localflag::fromBytes(db->getQuery().value(1).toByteArray()));
        QByteArray mask;
        if (type == zqLocalRecordFileInfo::kManualType || type == zqLocalRecordFileInfo::kRecorderType) {
            mask = localflag::typeMask(type);
        } else {
            // Every alarm mark of the first word; manual and recorder marks stay.
            localflag kept;
            kept.set(zqLocalRecordFileInfo::kManualType, localflag::Pictures);
            kept.set(zqLocalRecordFileInfo::kRecorderType, localflag::Pictures);
            mask = QByteArray(8, char(0xff)) + QByteArray(8, '\0');
            for (int i = 0; i < 8; ++i)
                mask[i] = char(quint8(mask.at(i)) & ~kept.bytes[i]);
        }
        for (QPair<quint64, localflag> &row : rows) {
            row.second.clear(mask, localflag::Records);
            writeDay(db, table, day, row.first, row.second);
        }
    });
}

void zqlocalalarmtable::queryMonth(const QDate &date, quint64 channelId, QObject *receiver)
{
    const QString table = monthTable(date);
    const int days = date.daysInMonth();
    QPointer<QObject> target(receiver);
    localDb()->postSql([=](zqdatabase *db) {
        QList<localflag> flags;
        if (db && db->exec(QStringLiteral("SELECT * FROM %1 WHERE ChannelID = ?").arg(table), {qint64(channelId)})) {
            while (db->getQuery().next()) {
                for (int column = 1; column <= days; ++column)
                    flags << localflag::fromBytes(db->getQuery().value(column).toByteArray());
            }
        }
        if (QObject *to = target.data())
            QCoreApplication::postEvent(to, new QLocalPbDataEvent(kMonthEvent, qint64(channelId), date,
                                                                  QVariant::fromValue(flags)));
    });
}
