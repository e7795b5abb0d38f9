#include "zqbatchclock.h"

#include <QMutexLocker>
#include <QTimer>

zqTimerBatchClock::zqTimerBatchClock(QObject *parent)
    : zqBatchClock(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &zqBatchClock::timeout);
}

void zqTimerBatchClock::start(int intervalMs)
{
    m_timer->setSingleShot(false);
    m_timer->start(intervalMs);
}

void zqTimerBatchClock::stop() { m_timer->stop(); }
bool zqTimerBatchClock::isActive() const { return m_timer->isActive(); }

void zqManualBatchClock::start(int intervalMs)
{
    QMutexLocker lock(&m_mutex);
    m_active = true;
    m_interval = intervalMs;
    m_elapsed = 0;
}

void zqManualBatchClock::stop()
{
    QMutexLocker lock(&m_mutex);
    m_active = false;
}

bool zqManualBatchClock::isActive() const
{
    QMutexLocker lock(&m_mutex);
    return m_active;
}

void zqManualBatchClock::advance(int ms)
{
    int ticks = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_active || m_interval <= 0)
            return;
        m_elapsed += ms;
        ticks = int(m_elapsed / m_interval);
        m_elapsed %= m_interval;
    }
    for (int i = 0; i < ticks; ++i)
        emit timeout();
}
