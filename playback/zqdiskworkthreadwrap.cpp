#include "zqdiskworkthreadwrap.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

zqdiskworkthreadwrap::zqdiskworkthreadwrap(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

zqdiskworkthreadwrap::~zqdiskworkthreadwrap()
{
    if (!m_thread)
        return;
    stopWork();
    if (!m_thread->wait(kStopWaitMs)) {
        // Destroying a thread under a running job would crash; the process ends around it instead.
        qCritical() << "zqdiskworkthreadwrap::~zqdiskworkthreadwrap:" << objectName() << "did not stop";
        return;
    }
    delete m_timer;
    delete m_thread;
}

void zqdiskworkthreadwrap::startWork(int intervalMs)
{
    if (isRunning())
        return;
    // A worker that ended may start again.
    delete m_timer;
    delete m_thread;
    m_thread = new QThread;
    m_thread->setObjectName(objectName());
    m_timer = new QTimer;
    m_timer->setInterval(intervalMs);
    m_timer->moveToThread(m_thread);
    const std::function<void()> job = m_job;
    connect(m_timer, &QTimer::timeout, m_timer, [job] {
        if (job)
            job();
    });
    connect(m_thread, &QThread::started, m_timer, qOverload<>(&QTimer::start));
    m_thread->start();
}

void zqdiskworkthreadwrap::stopWork()
{
    qInfo() << "zqdiskworkthreadwrap::stopWork:" << objectName();
    if (!m_thread)
        return;
    QTimer *timer = m_timer;
    QMetaObject::invokeMethod(timer, [timer] {
        timer->stop();
        QThread::currentThread()->quit();
    });
}

bool zqdiskworkthreadwrap::isRunning() const { return m_thread && m_thread->isRunning(); }

bool zqdiskworkthreadwrap::wait(int timeoutMs) { return !m_thread || m_thread->wait(timeoutMs); }
