#pragma once

#include <QObject>
#include <QThread>

class zqchanneldata;

// The recorder of the process; its writing runs on its own worker thread.
class zqlocalrecordoperator : public QObject
{
    Q_OBJECT
public:
    static zqlocalrecordoperator *instance();

    // Starts the worker thread once; a thread still ending from an earlier stop is waited for first.
    void startThread();
    // At shutdown; the thread ends once its queue is done.
    void stopThread();
    bool isThreadRunning() const { return m_thread.isRunning(); }
    bool waitThread(int timeoutMs) { return m_thread.wait(static_cast<unsigned long>(timeoutMs)); }

    static constexpr int kRestartWaitMs = 5000;

signals:
    void InsertChannelInfo(zqchanneldata *channel);
    void localRecordStatusChanegeReq(quint64 channelId, int state);

private:
    zqlocalrecordoperator();
    ~zqlocalrecordoperator() override;
    QThread m_thread;
    bool m_stopping = false;
};
