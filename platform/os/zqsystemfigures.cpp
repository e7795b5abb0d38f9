#include "zqsystemfigures.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <limits>

namespace {

// The kernel files are a few kilobytes; anything much larger is not one of them.
constexpr qint64 kMaxProcFileSize = 4 * 1024 * 1024;
// /proc/stat has at least user, nice, system and idle on every kernel; later fields are newer.
constexpr int kMinCpuFields = 4;
// /proc/net/dev: 8 receive columns, then 8 transmit columns.
constexpr int kNetDevColumns = 16;
constexpr int kNetDevSentColumn = 8;
constexpr quint64 k32BitRange = quint64(1) << 32;

bool parseNumber(const QByteArray &token, quint64 *value)
{
    if (token.isEmpty())
        return false;
    quint64 v = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return false;
        const quint64 digit = quint64(c - '0');
        if (v > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool readSmallFile(const QString &path, QByteArray *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    // /proc files report size 0: read to the end, bounded.
    *text = file.read(kMaxProcFileSize + 1);
    if (text->size() > kMaxProcFileSize)
        return fail(error, QStringLiteral("%1 is larger than expected").arg(path));
    return true;
}

quint64 busyOf(const zqCpuTimes &t)
{
    using F = zqCpuTimes;
    return t.fields[F::User] + t.fields[F::Nice] + t.fields[F::System] + t.fields[F::Irq] + t.fields[F::SoftIrq]
           + t.fields[F::Steal];
}

}  // namespace

bool zqParseProcStat(const QByteArray &text, zqCpuSample *sample, QString *error)
{
    zqCpuSample result;
    bool haveTotal = false;
    int lineNo = 0;
    for (const QByteArray &line : text.split('\n')) {
        ++lineNo;
        if (!line.startsWith("cpu"))
            continue;
        const QList<QByteArray> tokens = line.simplified().split(' ');
        const QByteArray &name = tokens.first();
        zqCpuTimes times;
        if (name != "cpu") {
            quint64 core = 0;
            if (!parseNumber(name.mid(3), &core) || core > quint64(std::numeric_limits<int>::max()))
                return fail(error, QStringLiteral("/proc/stat line %1: bad processor name").arg(lineNo));
            times.core = int(core);
        } else if (haveTotal) {
            return fail(error, QStringLiteral("/proc/stat line %1: second total line").arg(lineNo));
        }
        const int count = tokens.size() - 1;
        if (count < kMinCpuFields)
            return fail(error, QStringLiteral("/proc/stat line %1: %2 fields, at least %3 expected")
                                   .arg(lineNo)
                                   .arg(count)
                                   .arg(kMinCpuFields));
        // Guest time is counted in user and nice already, so fields past steal are read but not kept.
        for (int i = 0; i < count; ++i) {
            quint64 value = 0;
            if (!parseNumber(tokens.at(i + 1), &value))
                return fail(error,
                            QStringLiteral("/proc/stat line %1: field %2 is not a number").arg(lineNo).arg(i + 1));
            if (i < zqCpuTimes::FieldCount)
                times.fields[i] = value;
        }
        if (times.core < 0) {
            result.total = times;
            haveTotal = true;
        } else {
            result.cores.append(times);
        }
    }
    if (!haveTotal)
        return fail(error, QStringLiteral("/proc/stat has no total processor line"));
    *sample = result;
    return true;
}

bool zqParseMeminfo(const QByteArray &text, zqMemorySample *sample, QString *error)
{
    // Kernels before 3.14 have no MemAvailable; free plus buffers plus page cache stands in for it there.
    enum Key { Total, Available, Free, Buffers, Cached, KeyCount };
    static const char *const kNames[KeyCount] = {"MemTotal", "MemAvailable", "MemFree", "Buffers", "Cached"};
    quint64 values[KeyCount] = {};
    bool found[KeyCount] = {};
    int lineNo = 0;
    for (const QByteArray &line : text.split('\n')) {
        ++lineNo;
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon);
        const auto *name = std::find_if(std::begin(kNames), std::end(kNames), [&](const char *n) { return key == n; });
        if (name == std::end(kNames))
            continue;
        const int k = int(name - std::begin(kNames));
        const QList<QByteArray> tokens = line.mid(colon + 1).simplified().split(' ');
        if (tokens.size() != 2 || tokens.at(1) != "kB" || !parseNumber(tokens.at(0), &values[k]))
            return fail(error, QStringLiteral("/proc/meminfo line %1: %2 is not a size in kB").arg(lineNo).arg(*name));
        found[k] = true;
    }
    if (!found[Total] || values[Total] == 0)
        return fail(error, QStringLiteral("/proc/meminfo has no MemTotal"));
    quint64 available = values[Available];
    if (!found[Available]) {
        if (!found[Free])
            return fail(error, QStringLiteral("/proc/meminfo has neither MemAvailable nor MemFree"));
        available = values[Free] + values[Buffers] + values[Cached];
    }
    if (available > values[Total])
        return fail(error, QStringLiteral("/proc/meminfo: more memory available than there is"));
    sample->totalKiB = values[Total];
    sample->availableKiB = available;
    return true;
}

bool zqParseNetDev(const QByteArray &text, QVector<zqInterfaceCounters> *interfaces, QString *error)
{
    const QList<QByteArray> lines = text.split('\n');
    // Two header lines name the columns; a text without them is not this file.
    if (lines.size() < 2 || !lines.at(0).contains('|') || !lines.at(1).contains("|bytes"))
        return fail(error, QStringLiteral("/proc/net/dev has no column header"));
    QVector<zqInterfaceCounters> result;
    for (int i = 2; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const int colon = line.indexOf(':');  // interface names cannot hold a colon
        if (colon <= 0)
            return fail(error, QStringLiteral("/proc/net/dev line %1: no interface name").arg(i + 1));
        const QList<QByteArray> tokens = line.mid(colon + 1).simplified().split(' ');
        if (tokens.size() < kNetDevColumns)
            return fail(error, QStringLiteral("/proc/net/dev line %1: %2 columns, %3 expected")
                                   .arg(i + 1)
                                   .arg(tokens.size())
                                   .arg(kNetDevColumns));
        zqInterfaceCounters counters;
        counters.name = QString::fromUtf8(line.left(colon).trimmed());
        for (int c = 0; c < kNetDevColumns; ++c) {
            quint64 value = 0;
            if (!parseNumber(tokens.at(c), &value))
                return fail(error,
                            QStringLiteral("/proc/net/dev line %1: column %2 is not a number").arg(i + 1).arg(c + 1));
            if (c == 0)
                counters.receivedBytes = value;
            else if (c == kNetDevSentColumn)
                counters.sentBytes = value;
        }
        result.append(counters);
    }
    *interfaces = result;
    return true;
}

int zqCpuPercent(const zqCpuTimes &before, const zqCpuTimes &after)
{
    zqCpuTimes delta;
    quint64 total = 0;
    for (int i = 0; i < zqCpuTimes::FieldCount; ++i) {
        delta.fields[i] = after.fields[i] >= before.fields[i] ? after.fields[i] - before.fields[i] : 0;
        total += delta.fields[i];
    }
    if (total == 0)
        return -1;
    return int(std::min<quint64>(100, busyOf(delta) * 100 / total));
}

int zqMemoryPercent(const zqMemorySample &sample)
{
    if (sample.totalKiB == 0 || sample.availableKiB > sample.totalKiB)
        return 0;
    return int((sample.totalKiB - sample.availableKiB) * 100 / sample.totalKiB);
}

quint64 zqCounterDelta(quint64 before, quint64 after)
{
    if (after >= before)
        return after - before;
    // A 32-bit counter wraps from near its end; one that fell from lower down was reset.
    if (before < k32BitRange && before >= k32BitRange / 2)
        return k32BitRange - before + after;
    return 0;
}

zqSystemFigures::zqSystemFigures(const QString &procRoot, const QString &netClassRoot)
    : m_procRoot(procRoot), m_netClassRoot(netClassRoot)
{
}

zqSystemLoad zqSystemFigures::sample()
{
    zqSystemLoad failed;
    QByteArray stat, meminfo, netdev;
    zqCpuSample cpu;
    zqMemorySample memory;
    QVector<zqInterfaceCounters> net;
    if (!readSmallFile(m_procRoot + QStringLiteral("/stat"), &stat, &failed.error)
        || !readSmallFile(m_procRoot + QStringLiteral("/meminfo"), &meminfo, &failed.error)
        || !readSmallFile(m_procRoot + QStringLiteral("/net/dev"), &netdev, &failed.error)
        || !zqParseProcStat(stat, &cpu, &failed.error) || !zqParseMeminfo(meminfo, &memory, &failed.error)
        || !zqParseNetDev(netdev, &net, &failed.error))
        return failed;
    for (zqInterfaceCounters &i : net) {
        const QString dir = m_netClassRoot + QLatin1Char('/') + i.name;
        QByteArray state, speed;
        // Virtual links have no speed: the file then cannot be read or reads -1.
        if (readSmallFile(dir + QStringLiteral("/operstate"), &state, nullptr))
            i.up = state.trimmed() == "up";
        quint64 mbps = 0;
        if (readSmallFile(dir + QStringLiteral("/speed"), &speed, nullptr) && parseNumber(speed.trimmed(), &mbps)
            && mbps <= quint64(std::numeric_limits<int>::max()))
            i.linkSpeedMbps = qint64(mbps);
    }
    const qint64 elapsed = m_sinceLast.isValid() ? m_sinceLast.restart() : 0;
    if (!m_sinceLast.isValid())
        m_sinceLast.start();
    zqSystemLoad load = compute(m_havePrevious ? &m_previousCpu : nullptr, cpu,
                                m_havePrevious ? &m_previousNet : nullptr, net, memory, elapsed);
    m_previousCpu = cpu;
    m_previousNet = net;
    m_havePrevious = true;
    return load;
}

zqSystemLoad zqSystemFigures::compute(const zqCpuSample *previousCpu, const zqCpuSample &cpu,
                                      const QVector<zqInterfaceCounters> *previousNet,
                                      const QVector<zqInterfaceCounters> &net, const zqMemorySample &memory,
                                      qint64 elapsedMs)
{
    zqSystemLoad load;
    load.valid = true;
    load.memoryPercent = zqMemoryPercent(memory);
    if (previousCpu) {
        load.cpuPercent = std::max(0, zqCpuPercent(previousCpu->total, cpu.total));
        for (const zqCpuTimes &core : cpu.cores) {
            const auto before = std::find_if(previousCpu->cores.begin(), previousCpu->cores.end(),
                                             [&](const zqCpuTimes &c) { return c.core == core.core; });
            load.corePercent.append(before == previousCpu->cores.end() ? 0 : std::max(0, zqCpuPercent(*before, core)));
        }
    } else {
        // The counters since boot are the only interval there is on the first reading.
        load.cpuPercent = std::max(0, zqCpuPercent(zqCpuTimes(), cpu.total));
        for (const zqCpuTimes &core : cpu.cores)
            load.corePercent.append(std::max(0, zqCpuPercent(zqCpuTimes(), core)));
    }

    quint64 busiestSum = 0;
    int busiest = -1;
    for (int n = 0; n < net.size(); ++n) {
        const zqInterfaceCounters &i = net.at(n);
        zqInterfaceRate rate;
        rate.name = i.name;
        if (previousNet && elapsedMs > 0) {
            const auto before = std::find_if(previousNet->begin(), previousNet->end(),
                                             [&](const zqInterfaceCounters &p) { return p.name == i.name; });
            if (before != previousNet->end()) {
                const quint64 received = zqCounterDelta(before->receivedBytes, i.receivedBytes);
                const quint64 sent = zqCounterDelta(before->sentBytes, i.sentBytes);
                rate.receivedPerSecond = qint64(double(received) * 1000.0 / double(elapsedMs));
                rate.sentPerSecond = qint64(double(sent) * 1000.0 / double(elapsedMs));
            }
        }
        load.interfaces.append(rate);
        // Ties keep the earlier interface.
        const quint64 sum = i.receivedBytes + i.sentBytes;
        if (i.up && (busiest < 0 || sum > busiestSum)) {
            busiest = n;
            busiestSum = sum;
        }
    }
    if (busiest >= 0 && net.at(busiest).linkSpeedMbps > 0) {
        const double bitsPerSecond = double(load.interfaces.at(busiest).receivedPerSecond) * 8.0;
        const double linkBitsPerSecond = double(net.at(busiest).linkSpeedMbps) * 1e6;
        load.networkPercent = int(std::min(100.0, bitsPerSecond * 100.0 / linkBitsPerSecond));
    }
    return load;
}

bool zqOverloadRule::update(int cpu, int gpu, int limit, qint64 nowMs)
{
    if (limit <= 0 || (cpu <= limit && gpu <= limit)) {
        m_overloadSinceMs = -1;
        return false;
    }
    if (m_overloadSinceMs < 0) {
        m_overloadSinceMs = nowMs;
        return false;
    }
    if ((nowMs - m_overloadSinceMs) / 1000 < kOverloadSeconds)
        return false;
    // Counting again from this tick closes one more stream every kOverloadSeconds while the load stays.
    m_overloadSinceMs = nowMs;
    return true;
}
