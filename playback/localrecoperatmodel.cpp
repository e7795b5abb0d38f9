#include "localrecoperatmodel.h"

#include "zqdiskworkthreadwrap.h"

#include <QMutexLocker>

LocalRecOperatModel *LocalRecOperatModel::instance()
{
    static LocalRecOperatModel model;
    return &model;
}

LocalRecOperatModel::LocalRecOperatModel()
    : m_worker(new zqdiskworkthreadwrap(QStringLiteral("record-disk"), this))
{
}

LocalRecOperatModel::~LocalRecOperatModel() = default;

void LocalRecOperatModel::addRecordingChannel(quint64 channelId)
{
    QMutexLocker locker(&m_lock);
    if (!m_channels.contains(channelId))
        m_channels << channelId;
}

QList<quint64> LocalRecOperatModel::recordingChannels() const
{
    QMutexLocker locker(&m_lock);
    return m_channels;
}

void LocalRecOperatModel::endChannelRecordings()
{
    QList<quint64> ended;
    {
        QMutexLocker locker(&m_lock);
        ended.swap(m_channels);
    }
    // Reported outside the lock: a receiver may ask the model again.
    for (quint64 channel : qAsConst(ended))
        emit recordStateChanged(channel, kStateStopped, kStopReasonShutdown);
}

void LocalRecOperatModel::stopAllRecording(bool stopWorker)
{
    endChannelRecordings();
    if (!stopWorker)
        return;
    m_worker->stopWork();
    emit recThreadStop();
}

bool LocalRecOperatModel::isRecordDiskRunning() const { return m_worker->isRunning(); }

void LocalRecOperatModel::localRecordStatusChanegeRes(quint64 channelId, int state)
{
    if (state == kStateStopped) {
        QMutexLocker locker(&m_lock);
        m_channels.removeAll(channelId);
    } else {
        addRecordingChannel(channelId);
    }
}
