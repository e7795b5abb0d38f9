#include "monitormanage.h"

#include "sysresworker.h"

#include <QThread>

namespace {
int g_lastCpuPercent = 0;
} // namespace

MonitorManage *MonitorManage::instance()
{
    static MonitorManage manage(QStringLiteral("/proc"), QStringLiteral("/sys/class/net"));
    return &manage;
}

MonitorManage::MonitorManage(const QString &procRoot, const QString &netClassRoot)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("resource monitor"));
    m_worker = new SysResWorker(procRoot, netClassRoot);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &SysResWorker::doWork, Qt::QueuedConnection);
    connect(m_worker, &SysResWorker::resultValue, this, &MonitorManage::onResult, Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
}

MonitorManage::~MonitorManage()
{
    stop();
    if (m_thread->isRunning()) {
        m_thread->terminate();
        m_thread->wait();
    }
    delete m_worker;
    delete m_thread;
}

void MonitorManage::stop(int waitMs)
{
    if (!m_thread)
        return;
    // The timer belongs to the worker's thread and is stopped there before the thread ends.
    if (m_worker && m_thread->isRunning())
        QMetaObject::invokeMethod(m_worker, &SysResWorker::stopWork, Qt::BlockingQueuedConnection);
    m_thread->quit();
    const bool ended = m_thread->wait(waitMs);
    // A worker whose thread still runs is left to it rather than deleted under a tick.
    if (m_worker && ended) {
        delete m_worker;
        m_worker = nullptr;
    }
}

int MonitorManage::lastCpuPercent() { return g_lastCpuPercent; }

void MonitorManage::onResult(int cpu, int net, int mem)
{
    g_lastCpuPercent = cpu;
    emit curResourceStatus(cpu, lastGpuPercent());
    emit curResourceStatusAll(cpu, net, mem);
}
