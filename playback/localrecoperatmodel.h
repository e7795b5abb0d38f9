#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

class zqdiskworkthreadwrap;

// The channels recording on this computer and the record-disk worker that writes for them. GUI thread.
class LocalRecOperatModel : public QObject
{
    Q_OBJECT
public:
    // Why a recording ended, as the state changes report it.
    static constexpr int kStopReasonShutdown = 2;
    static constexpr int kStateStopped = 0;

    static LocalRecOperatModel *instance();

    void addRecordingChannel(quint64 channelId);
    QList<quint64> recordingChannels() const;
    // Under the model's lock: ends the recording of every listed channel and reports each state change.
    void endChannelRecordings();
    // Stops every recording channel; with true also the record-disk worker, then recThreadStop().
    void stopAllRecording(bool stopWorker);
    zqdiskworkthreadwrap *recordDiskWorker() const { return m_worker; }
    bool isRecordDiskRunning() const;

public slots:
    void localRecordStatusChanegeRes(quint64 channelId, int state);

signals:
    void recordStateChanged(quint64 channelId, int state, int reason);
    void recThreadStop();

private:
    LocalRecOperatModel();
    ~LocalRecOperatModel() override;

    mutable QMutex m_lock;
    QList<quint64> m_channels;
    zqdiskworkthreadwrap *m_worker = nullptr;
};
