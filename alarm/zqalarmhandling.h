#pragma once

#include "devbase.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>

class QThread;

// The process-wide alarm handler: SDK threads queue payloads, its worker thread parses them.
class zqalarmhandling : public QObject, public devAlarmSink
{
    Q_OBJECT
public:
    explicit zqalarmhandling(QObject *parent = nullptr);
    ~zqalarmhandling() override;

    // Null before the first one is made and once it is destroyed.
    static zqalarmhandling *getInstance();

    void pushAlarmData(quintptr alarmKey, int type, const QByteArray &bytes) override;
    void postDeviceJob(quintptr alarmKey, int channels, int channelsEx, int alarmChannels, int magicChannels,
                       int deviceType) override;

    // Binary alarm structures it cannot read yet and payloads that failed to parse.
    int droppedCount() const;

    // Larger payloads are dropped unread.
    static constexpr int kMaxPayload = 64 * 1024;
    static constexpr int kMaxPending = 4096;

signals:
    void processFinished(quint64 deviceId, int kind, QJsonObject message);

private:
    struct Pending
    {
        quintptr key;
        int type;
        QByteArray bytes;
    };
    void drain();
    bool parse(const Pending &p);

    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
    mutable QMutex m_mutex;
    QList<Pending> m_pending;
    int m_dropped = 0;
};
