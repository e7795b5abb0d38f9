#include "sysresworker.h"

#include "zqsystemfigures.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

SysResWorker::SysResWorker(const QString &procRoot, const QString &netClassRoot)
    : m_figures(new zqSystemFigures(procRoot, netClassRoot))
{
}

SysResWorker::~SysResWorker() = default;

void SysResWorker::doWork()
{
    qDebug() << "SysResWorker::doWork startThread:" << QThread::currentThreadId();
    // The first reading only keeps the counters that the next one measures against.
    m_figures->sample();
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kTickMs);
        connect(m_timer, &QTimer::timeout, this, &SysResWorker::tick);
    }
    m_timer->start();
}

void SysResWorker::stopWork()
{
    qDebug() << "SysResWorker::stopWork exitThread:" << QThread::currentThreadId();
    if (m_timer && m_timer->isActive())
        m_timer->stop();
}

void SysResWorker::tick()
{
    const zqSystemLoad load = m_figures->sample();
    if (!load.valid) {
        // An unreadable figure shows as 0 rather than as the last good one.
        qDebug() << "SysResWorker::tick:" << load.error;
        emit resultValue(0, 0, 0);
        return;
    }
    emit resultValue(qBound(0, load.cpuPercent, 100), qBound(0, load.networkPercent, 100),
                     qBound(0, load.memoryPercent, 100));
}
