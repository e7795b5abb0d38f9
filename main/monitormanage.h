#pragma once

#include <QObject>

class QThread;
class SysResWorker;

// Owner of the resource-monitor thread; republishes the figures of its worker on the GUI thread.
class MonitorManage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStopWaitMs = 2000;

    // The one monitor, started on first use.
    static MonitorManage *instance();
    ~MonitorManage() override;

    // Stops the tick on the worker's own thread, deletes the worker and ends the thread, waiting at most
    // waitMs for it.
    void stop(int waitMs = kStopWaitMs);

    // The last processor figure (GUI thread); 0 before the first tick. The GPU figure is not measured: 0.
    static int lastCpuPercent();
    static int lastGpuPercent() { return 0; }

    // A monitor of its own over other roots of the kernel's files, for tests; instance() uses the kernel's.
    MonitorManage(const QString &procRoot, const QString &netClassRoot);

signals:
    void curResourceStatus(int cpu, int gpu);
    void curResourceStatusAll(int cpu, int net, int mem);

private:
    void onResult(int cpu, int net, int mem);

    QThread *m_thread = nullptr;
    SysResWorker *m_worker = nullptr;
};
