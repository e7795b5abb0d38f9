#include "zqdevwrap.h"

#include "qdevdataevent.h"
#include "sdkwrapper.h"
#include "zqeventtypes.h"
#include "zqloginmode.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <memory>

struct zqdevwrapHolder
{
    zqdevwrap wrap;
    static zqdevwrap *&current()
    {
        static zqdevwrap *p = nullptr;
        return p;
    }
    zqdevwrapHolder() { current() = &wrap; }
    ~zqdevwrapHolder() { current() = nullptr; }
};

zqdevwrap *zqdevwrap::instance()
{
    // Once the holder has been destroyed at exit it is not made again, and current() stays null.
    static zqdevwrapHolder holder;
    return zqdevwrapHolder::current();
}

zqdevwrap::zqdevwrap()
    : m_thread(new QThread(this))
    , m_worker(new tnMsgWrap)
{
    connect(this, SIGNAL(postMsg(qint32,void*, qint32,QString,QObject *)), m_worker,
            SLOT(recvMsg(qint32,void*,qint32,QString,QObject*)));
    connect(this, SIGNAL(postSetMsg(qint32,void*, qint32,QString,QString,QObject *)), m_worker,
            SLOT(recvSetMsg(qint32,void*,qint32,QString,QString,QObject*)));
    connect(this, SIGNAL(postSimpleMsg(qint32,void*,qint32,qint32,QObject *)), m_worker,
            SLOT(recvSimpleMsg(qint32, void*, qint32,qint32,QObject*)));
    connect(this, SIGNAL(postSetSimpleMsg(qint32,void*,qint32,qint32,void*,int,QObject *)), m_worker,
            SLOT(recvSetSimpleMsg(qint32, void*, qint32, qint32, void *, int , QObject *)));
    connect(this, SIGNAL(postQueryTemp(void*,qint32,qint32,void*,int,int,QObject *,void *,int)), m_worker,
            SLOT(recvQueryTemp(void *, qint32, qint32, void*, int, int,QObject*,void*, int)));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);
}

zqdevwrap::~zqdevwrap()
{
    m_thread->quit();
    m_thread->wait();
    // The thread's finished signal cannot reach deleteLater once no loop runs.
    delete m_worker;
}

void zqdevwrap::enter(void *device, QObject *receiver)
{
    QMutexLocker lock(&m_mutex);
    m_receivers.insert(receiver, true);
    m_devices.insert(device, false);
}

void zqdevwrap::sendMsg(qint32 kind, void *device, qint32 message, const QString &json, QObject *receiver)
{
    enter(device, receiver);
    emit postMsg(kind, device, message, json, receiver);
}

void zqdevwrap::sendSetMsg(qint32 kind, void *device, qint32 message, const QString &first, const QString &second,
                           QObject *receiver)
{
    enter(device, receiver);
    emit postSetMsg(kind, device, message, first, second, receiver);
}

void zqdevwrap::sendSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, QObject *receiver)
{
    enter(device, receiver);
    emit postSimpleMsg(kind, device, command, parameter, receiver);
}

void zqdevwrap::sendSetSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, void *data, int length,
                                 QObject *receiver)
{
    enter(device, receiver);
    emit postSetSimpleMsg(kind, device, command, parameter, data, length, receiver);
}

void zqdevwrap::removeReceiver(QObject *receiver)
{
    QMutexLocker lock(&m_mutex);
    m_receivers.remove(receiver);
}

void zqdevwrap::removeDevice(void *device)
{
    QMutexLocker lock(&m_mutex);
    m_devices.remove(device);
}

bool zqdevwrap::hasDevice(void *device)
{
    QMutexLocker lock(&m_mutex);
    return m_devices.contains(device);
}

bool zqdevwrap::hasReceiver(QObject *receiver)
{
    QMutexLocker lock(&m_mutex);
    return m_receivers.contains(receiver);
}

void zqdevwrap::markDeviceBusy(void *device)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_devices.find(device); it != m_devices.end() && it.key() == device; ++it) {
        if (!it.value()) {
            it.value() = true;
            return;
        }
    }
}

void zqdevwrap::releaseBusyLocked(void *device)
{
    for (auto it = m_devices.find(device); it != m_devices.end() && it.key() == device; ++it) {
        if (it.value()) {
            m_devices.erase(it);
            return;
        }
    }
}

void zqdevwrap::releaseDeviceBusy(void *device)
{
    {
        QMutexLocker lock(&m_mutex);
        releaseBusyLocked(device);
    }
    if (g_loginMode == 0)
        emit requestFinished();
}

bool zqdevwrap::isDeviceBusy(void *device)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_devices.find(device); it != m_devices.end() && it.key() == device; ++it)
        if (it.value())
            return true;
    return false;
}

void zqdevwrap::destroyDevice(qint32 kind, void *device)
{
    {
        QMutexLocker lock(&m_mutex);
        if (device && device == m_running) {
            m_destroyAfterCall.append(qMakePair(kind, device));
            return;
        }
    }
    sdkwrapper_destroy_device(kind, device);
}

bool zqdevwrap::beginCall(void *device)
{
    QMutexLocker lock(&m_mutex);
    if (!m_devices.contains(device))
        return false;
    for (auto it = m_devices.find(device); it != m_devices.end() && it.key() == device; ++it) {
        if (!it.value()) {
            it.value() = true;
            break;
        }
    }
    m_running = device;
    return true;
}

void zqdevwrap::endCall(void *device)
{
    QList<QPair<qint32, void *>> destroy;
    {
        QMutexLocker lock(&m_mutex);
        m_running = nullptr;
        destroy.swap(m_destroyAfterCall);
    }
    for (const auto &d : destroy)
        sdkwrapper_destroy_device(d.first, d.second);
    releaseDeviceBusy(device);
}

void zqdevwrap::postAnswer(QObject *receiver, int type, int value1, int value2, const char *text)
{
    QMutexLocker lock(&m_mutex);
    if (!receiver || !m_receivers.contains(receiver))
        return;
    QCoreApplication::postEvent(receiver, new QDevDataEvent(type, value1, value2, text, nullptr));
}

namespace {
zqdevwrap *bridge()
{
    return zqdevwrap::instance();
}
} // namespace

void tnMsgWrap::recvMsg(qint32 kind, void *device, qint32 message, QString json, QObject *receiver)
{
    zqdevwrap *wrap = bridge();
    if (!wrap || !wrap->beginCall(device))
        return;
    std::unique_ptr<char[]> buffer(new char[zqdevwrap::kAnswerSize]());
    const int result = sdkwrapper_query_param(kind, device, json.toUtf8().constData(), buffer.get(),
                                              zqdevwrap::kAnswerSize);
    // Answers may hold passwords: id, result and size only.
    const int size = int(strnlen(buffer.get(), size_t(zqdevwrap::kAnswerSize)));
    qDebug() << "tnMsgWrap::recvMsg" << "msgID:" << message << "result:" << result << "size:" << size;
    wrap->postAnswer(receiver, zqEventType::kParamQuery, message, result, buffer.get());
    wrap->endCall(device);
}

void tnMsgWrap::recvSetMsg(qint32 kind, void *device, qint32 message, QString first, QString second,
                           QObject *receiver)
{
    zqdevwrap *wrap = bridge();
    if (!wrap || !wrap->beginCall(device))
        return;
    const int result = sdkwrapper_set_param(kind, device, first.toUtf8().constData(), second.toUtf8().constData());
    wrap->postAnswer(receiver, zqEventType::kParamSet, message, result, nullptr);
    wrap->endCall(device);
}

void tnMsgWrap::recvSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, QObject *receiver)
{
    sdkwrapper_simple_cmd record{};
    record.mainCommand = command == 0 ? zqdevwrap::kDefaultSimpleCommand : command;
    record.subCommand = parameter;
    zqdevwrap *wrap = bridge();
    if (!wrap || !wrap->beginCall(device))
        return;
    const int result = sdkwrapper_send_simple_cmd(kind, device, &record);
    wrap->postAnswer(receiver, zqEventType::kSimpleCmd, parameter, result, nullptr);
    wrap->endCall(device);
}

void tnMsgWrap::recvSetSimpleMsg(qint32 kind, void *device, qint32 command, qint32 parameter, void *data, int length,
                                 QObject *receiver)
{
    sdkwrapper_simple_cmd record{};
    record.mainCommand = command;
    record.subCommand = parameter;
    record.data = data;
    record.length = length;
    zqdevwrap *wrap = bridge();
    if (!wrap || !wrap->beginCall(device))
        return;
    const int result = sdkwrapper_send_simple_cmd(kind, device, &record);
    // The data need not end in a zero: read no further than its length.
    const QByteArray text = data && length > 0 ? QByteArray(static_cast<const char *>(data), length) : QByteArray();
    wrap->postAnswer(receiver, zqEventType::kSimpleCmd, parameter, result, data ? text.constData() : nullptr);
    wrap->endCall(device);
}

void tnMsgWrap::recvQueryTemp(void *device, qint32 message, qint32 channel, void *callback, int flags, int messageId,
                              QObject *receiver, void *data, int length)
{
    sdkwrapper_temp_param_request record{};
    record.message = message;
    record.channel = channel;
    record.answerCallback = callback;
    record.flags = flags;
    record.data = data;
    record.length = length;
    const int result = sdkwrapper_query_temporary_param(SDK_KIND_OWN, device, &record);
    // The first pointer is the answer callback, not text: the answer carries no text.
    if (zqdevwrap *wrap = bridge())
        wrap->postAnswer(receiver, zqEventType::kSimpleCmd, messageId, result, nullptr);
}
