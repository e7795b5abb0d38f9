#pragma once

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>

class QThread;
class tnMsgWrap;

// Hands blocking parameter queries and sets to the parameter thread and posts the answers back as 1027,
// 1028 or 1029. One per process; lives on the GUI thread.
class zqdevwrap : public QObject
{
    Q_OBJECT
public:
    static constexpr int kAnswerSize = 4194304;
    // Sent as the command of a simple message that names none.
    static constexpr int kDefaultSimpleCommand = 890;

    // Null once the static has been destroyed at exit.
    static zqdevwrap *instance();
    ~zqdevwrap() override;

    void sendMsg(qint32 kind, void *device, qint32 message, const QString &json, QObject *receiver);
    void sendSetMsg(qint32 kind, void *device, qint32 message, const QString &first, const QString &second,
                    QObject *receiver);
    void sendSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, QObject *receiver);
    void sendSetSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, void *data, int length,
                          QObject *receiver);

    void removeReceiver(QObject *receiver);
    void removeDevice(void *device);
    bool hasDevice(void *device);
    bool hasReceiver(QObject *receiver);
    void markDeviceBusy(void *device);
    void releaseDeviceBusy(void *device);
    bool isDeviceBusy(void *device);

    // Destroys the wrapper's device now, or right after the parameter call that runs on it, so a released
    // adapter never pulls the device from under the parameter thread.
    void destroyDevice(qint32 kind, void *device);

    // Worker side: a call on the device begins when it still has an entry; the answer reaches the receiver
    // only while it is registered, tested and posted under one lock.
    bool beginCall(void *device);
    void endCall(void *device);
    void postAnswer(QObject *receiver, int type, int value1, int value2, const char *text);

signals:
    void postMsg(qint32, void *, qint32, QString, QObject *);
    void postSetMsg(qint32, void *, qint32, QString, QString, QObject *);
    void postSimpleMsg(qint32, void *, qint32, qint32, QObject *);
    void postSetSimpleMsg(qint32, void *, qint32, qint32, void *, int, QObject *);
    void postQueryTemp(void *, qint32, qint32, void *, int, int, QObject *, void *, int);
    // After a finished request in local-account mode; the device model goes on with deferred work.
    void requestFinished();

private:
    zqdevwrap();
    void enter(void *device, QObject *receiver);
    void releaseBusyLocked(void *device);

    QThread *m_thread;
    tnMsgWrap *m_worker;
    QMap<QObject *, bool> m_receivers;
    QMultiMap<void *, bool> m_devices;
    QMutex m_mutex;
    void *m_running = nullptr;
    QList<QPair<qint32, void *>> m_destroyAfterCall;

    friend struct zqdevwrapHolder;
};

// The worker of the parameter bridge; lives on the parameter thread.
class tnMsgWrap : public QObject
{
    Q_OBJECT
public slots:
    void recvMsg(qint32 kind, void *device, qint32 message, QString json, QObject *receiver);
    void recvSetMsg(qint32 kind, void *device, qint32 message, QString first, QString second, QObject *receiver);
    void recvSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, QObject *receiver);
    void recvSetSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, void *data, int length,
                          QObject *receiver);
    void recvQueryTemp(void *device, qint32 message, qint32 channel, void *callback, int flags, int messageId,
                       QObject *receiver, void *data, int length);
};
