#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QVector>

// Processor, memory and network load of this machine, read from the kernel's text files. The parsers are pure
// functions of the text, so that any text can be fed to them; a text they do not understand is a failure with
// a reason, never a figure.

// Jiffies of one processor line of /proc/stat ("cpu" for all processors together, "cpuN" for one).
struct zqCpuTimes
{
    enum Field { User, Nice, System, Idle, IoWait, Irq, SoftIrq, Steal, FieldCount };
    int core = -1;  // -1 for the line of all processors
    quint64 fields[FieldCount] = {};
};

struct zqCpuSample
{
    zqCpuTimes total;
    QVector<zqCpuTimes> cores;  // in the order of the file
};

struct zqMemorySample
{
    quint64 totalKiB = 0;
    quint64 availableKiB = 0;
};

struct zqInterfaceCounters
{
    QString name;
    quint64 receivedBytes = 0;
    quint64 sentBytes = 0;
    bool up = false;           // operational state "up"
    qint64 linkSpeedMbps = 0;  // 0 when the link has no speed to read
};

bool zqParseProcStat(const QByteArray &text, zqCpuSample *sample, QString *error);
bool zqParseMeminfo(const QByteArray &text, zqMemorySample *sample, QString *error);
bool zqParseNetDev(const QByteArray &text, QVector<zqInterfaceCounters> *interfaces, QString *error);

// Percent of the time between two readings the processor was busy, 0 to 100; -1 when no time passed.
// A counter that went back (iowait does, and a processor taken offline starts again) counts as no time.
int zqCpuPercent(const zqCpuTimes &before, const zqCpuTimes &after);
// Physical memory in use, percent of the total, truncated.
int zqMemoryPercent(const zqMemorySample &sample);
// Growth of a byte counter; a counter below its previous value wrapped at 2^32 when it was a 32-bit one
// near its end, else it was reset and gives no growth.
quint64 zqCounterDelta(quint64 before, quint64 after);

struct zqInterfaceRate
{
    QString name;
    qint64 receivedPerSecond = 0;
    qint64 sentPerSecond = 0;
};

// One reading of the machine's load.
struct zqSystemLoad
{
    bool valid = false;  // false when a file could not be read or understood; error says which
    QString error;
    int cpuPercent = 0;
    QVector<int> corePercent;  // per processor line of the file, in its order
    int memoryPercent = 0;
    QVector<zqInterfaceRate> interfaces;  // rates since the previous reading; 0 on the first
    // Received bit rate of the busiest operational interface as percent of its link speed; 0 on the first
    // reading and for a link without speed.
    int networkPercent = 0;
};

// Reads the load from /proc and /sys (or from other roots, for tests) and keeps the previous reading for rates.
// Not thread-safe: one owner calls sample() once per tick.
class zqSystemFigures
{
public:
    static constexpr int kSampleIntervalMs = 1000;

    explicit zqSystemFigures(const QString &procRoot = QStringLiteral("/proc"),
                             const QString &netClassRoot = QStringLiteral("/sys/class/net"));

    zqSystemLoad sample();

    // The load between two raw readings taken elapsedMs apart; previous may be empty (first reading).
    static zqSystemLoad compute(const zqCpuSample *previousCpu, const zqCpuSample &cpu,
                                const QVector<zqInterfaceCounters> *previousNet,
                                const QVector<zqInterfaceCounters> &net, const zqMemorySample &memory,
                                qint64 elapsedMs);

private:
    QString m_procRoot;
    QString m_netClassRoot;
    bool m_havePrevious = false;
    zqCpuSample m_previousCpu;
    QVector<zqInterfaceCounters> m_previousNet;
    QElapsedTimer m_sinceLast;
};

// The overload rule of the live view: told the processor and GPU figures once per tick, it answers true
// when the caller should close streams, which is after the figures stayed above the limit for
// kOverloadSeconds whole seconds, and again every kOverloadSeconds while they stay above.
class zqOverloadRule
{
public:
    static constexpr qint64 kOverloadSeconds = 5;

    bool update(int cpu, int gpu, int limit, qint64 nowMs);

private:
    qint64 m_overloadSinceMs = -1;
};
