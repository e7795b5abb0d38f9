#pragma once

#include <QAtomicInt>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QThread>

#include <functional>

// One blocking device call packed for the work thread; its result is the outcome.
using tnDevCallback = std::function<bool()>;

// The context of one work item, shared by the poster, the worker and the receiver of the completion.
struct tnconRef
{
    void *slot = nullptr;
    quint64 result = 0;
    QObject *owner = nullptr;
    QAtomicInt notify{1};     // the completion is raised only while this is 1
    QAtomicInt cancelled{0};  // set by the poster for an item that has not run yet
    int workType = -1;
    quint8 queued = 0;
};

Q_DECLARE_METATYPE(tnDevCallback)
Q_DECLARE_METATYPE(QSharedPointer<tnconRef>)

// The worker of the device work thread; lives on that thread.
class tnDevWork : public QObject
{
    Q_OBJECT
public slots:
    void start_work();
    void postWorkSlot(tnDevCallback callback, QSharedPointer<tnconRef> context);
    void sendWorkSlot(tnDevCallback callback, QSharedPointer<tnconRef> context);
    void workFinished();

signals:
    void notifySig(int workType, bool result, QSharedPointer<tnconRef> context);
    void notifyQuit();
};

// Runs device calls that would block the GUI thread, one after another, and reports each on the GUI thread.
class zqdevthread : public QObject
{
    Q_OBJECT
public:
    zqdevthread();
    ~zqdevthread() override;

    void postWork(const tnDevCallback &callback, const QSharedPointer<tnconRef> &context);
    // Lets every item posted before run, then ends the thread.
    void stopWork();
    bool isThreadRunning() const { return m_thread.isRunning(); }

public slots:
    void exitDevThread();

signals:
    void postWorkSig(tnDevCallback callback, QSharedPointer<tnconRef> context);
    void sendWorkSig(tnDevCallback callback, QSharedPointer<tnconRef> context);
    void finishedSig(int workType, bool result, QSharedPointer<tnconRef> context);
    void stopWorkSig();

private:
    QThread m_thread;
    // Deleted with the end of the thread; a stop after that finds it null.
    QPointer<tnDevWork> m_work;
};
