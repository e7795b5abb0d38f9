#pragma once

#include <QObject>

class QThread;

// Owner of the resource-monitor thread.
class MonitorManage : public QObject
{
    Q_OBJECT
public:
    static MonitorManage *instance();
    // Stops the monitor thread, waiting at most the given time.
    void stop(int waitMs = kStopWaitMs);

    static constexpr int kStopWaitMs = 2000;

private:
    MonitorManage();
    QThread *m_thread = nullptr;
};
