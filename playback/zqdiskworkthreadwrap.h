#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QThread;
class QTimer;

// A worker thread that runs one job on a clock until it is told to stop. The job runs on the worker thread;
// everything else on the thread that made the wrapper.
class zqdiskworkthreadwrap : public QObject
{
    Q_OBJECT
public:
    // How long the destructor waits for a job that still runs.
    static constexpr int kStopWaitMs = 10000;

    explicit zqdiskworkthreadwrap(const QString &name, QObject *parent = nullptr);
    ~zqdiskworkthreadwrap() override;

    // Before startWork.
    void setJob(const std::function<void()> &job) { m_job = job; }
    void startWork(int intervalMs);
    // Asks the clock to stop and the thread to end once the job in hand returns.
    void stopWork();
    bool isRunning() const;
    bool wait(int timeoutMs);

private:
    QThread *m_thread = nullptr;
    QTimer *m_timer = nullptr;
    std::function<void()> m_job;
};
