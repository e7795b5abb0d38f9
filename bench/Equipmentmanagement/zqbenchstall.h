#pragma once

// How long the GUI event loop was away: a 1 ms precise timer, and the gap between two of its turns. The thread's
// own processor time in the longest gap tells work on the thread from waiting (a lock, a blocking call, the
// scheduler).

#include <time.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class zqBenchStallMeter : public QObject
{
public:
    explicit zqBenchStallMeter(QObject *parent = nullptr)
        : QObject(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { turn(); });
    }

    void start()
    {
        m_longestNs = 0;
        m_over16 = 0;
        m_over50 = 0;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_startCpu = m_lastCpu;
        m_longestCpuNs = 0;
        m_timer.start();
    }
    // The turn that ends the measured span counts as well.
    void stop()
    {
        turn();
        m_timer.stop();
    }

    double longestMs() const { return double(m_longestNs) / 1e6; }
    double longestOnCpuMs() const { return double(m_longestCpuNs) / 1e6; }
    // The thread's processor time from start to stop: what the load of the machine does not change.
    double onCpuMs() const { return double(m_lastCpu - m_startCpu) / 1e6; }
    int over16() const { return m_over16; }
    int over50() const { return m_over50; }

private:
    void turn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        const qint64 gap = now - m_last;
        m_last = now;
        if (gap > m_longestNs) {
            m_longestNs = gap;
            m_longestCpuNs = cpu - m_lastCpu;
        }
        m_lastCpu = cpu;
        if (gap > 16000000)
            ++m_over16;
        if (gap > 50000000)
            ++m_over50;
    }

    static qint64 threadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
    qint64 m_lastCpu = 0;
    qint64 m_startCpu = 0;
    qint64 m_longestCpuNs = 0;
    int m_over16 = 0;
    int m_over50 = 0;
};
