#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>

// One day of the local calendar: two sets of event type numbers, pictures in bytes 0 to 15 and recordings in
// bytes 16 to 31. Type t is bit t of a set read as a little-endian 128-bit number (t modulo 64 in the second
// word from 128 on).
struct localflag
{
    static constexpr int kSize = 32;
    static constexpr int kSetSize = 16;
    enum Set { Pictures = 0, Records = 1 };

    unsigned char bytes[kSize] = {};

    void set(int type, int which);
    bool has(int type, int which) const;
    // Clears in the set every bit set in the mask, whose 16 bytes are laid out like a set.
    void clear(const QByteArray &mask, int which);
    QByteArray toBytes() const;
    // Shorter or empty values read as if padded with zero bytes.
    static localflag fromBytes(const QByteArray &value);
    // The 16-byte mask of one type.
    static QByteArray typeMask(int type);
};

Q_DECLARE_METATYPE(localflag)
Q_DECLARE_METATYPE(QList<localflag>)

// The calendar of the local pictures and recordings: TLocalAlarm<yyyyMM> on "Local", one row per channel and one
// column per day. GUI thread; every statement runs as a queued job.
class zqlocalalarmtable : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMonthEvent = 1048;

    explicit zqlocalalarmtable(QObject *parent = nullptr);

    // A recording of the channel began; the latest start per channel and kind counts.
    void recordStarted(const QDate &date, quint64 channelId, int type);
    // Marks the day the recording began; nothing without a start of that kind.
    void recordFinished(quint64 channelId, int type);
    void markDay(const QDate &date, quint64 channelId, int type, int which);
    void clearDayMarks(const QDate &date, const QList<quint64> &channels, const QByteArray &mask, int which);
    // Takes one kind of recording off a day for every channel: 40 and 41 their own bit, other types every alarm
    // mark of the first word.
    void clearRecordTypeOfDay(const QDate &date, int type);
    // Answers QLocalPbDataEvent 1048 (channel, date, QList<localflag> of the days of the month, empty when the
    // month or the channel has no row), once per call.
    void queryMonth(const QDate &date, quint64 channelId, QObject *receiver);

    static QString monthTable(const QDate &date);

private:
    QMap<quint64, QPair<QDate, int>> &recordings(int type);

    QMap<quint64, QPair<QDate, int>> m_manual;
    QMap<quint64, QPair<QDate, int>> m_recorder;
    QMap<quint64, QPair<QDate, int>> m_alarm;
};
