#include "zqdevthread.h"

#include <QDebug>

void tnDevWork::start_work()
{
    qDebug() << "zqdevthread start_work thread id:" << QThread::currentThreadId() << "addr:" << this;
}

void tnDevWork::postWorkSlot(tnDevCallback callback, QSharedPointer<tnconRef> context)
{
    if (!callback)
        return;
    const bool result = callback();
    if (context && context->notify.loadAcquire() == 1)
        emit notifySig(context->workType, result, context);
}

void tnDevWork::sendWorkSlot(tnDevCallback callback, QSharedPointer<tnconRef>)
{
    if (callback)
        callback();
}

void tnDevWork::workFinished()
{
    emit notifyQuit();
    qDebug() << "zqdevthread workFinished addr:" << this;
}

zqdevthread::zqdevthread()
    : m_work(new tnDevWork)
{
    static const bool registered = [] {
        qRegisterMetaType<tnDevCallback>("tnDevCallback");
        qRegisterMetaType<QSharedPointer<tnconRef>>("QSharedPointer<tnconRef>");
        return true;
    }();
    Q_UNUSED(registered)
    qDebug() << "zqdevthread create thread addr:" << &m_thread << "m_work addr:" << m_work.data();
    m_work->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_work, &QObject::deleteLater);
    connect(&m_thread, &QThread::started, m_work, &tnDevWork::start_work);
    connect(this, &zqdevthread::postWorkSig, m_work, &tnDevWork::postWorkSlot, Qt::QueuedConnection);
    connect(this, &zqdevthread::sendWorkSig, m_work, &tnDevWork::sendWorkSlot, Qt::BlockingQueuedConnection);
    connect(this, &zqdevthread::stopWorkSig, m_work, &tnDevWork::workFinished, Qt::QueuedConnection);
    connect(m_work, &tnDevWork::notifySig, this, &zqdevthread::finishedSig, Qt::QueuedConnection);
    connect(m_work, &tnDevWork::notifyQuit, this, &zqdevthread::exitDevThread);
    m_thread.start(QThread::InheritPriority);
}

zqdevthread::~zqdevthread()
{
    qDebug() << "zqdevthread destroy  addr00:" << &m_thread;
    m_thread.quit();
    m_thread.wait();
    qDebug() << "zqdevthread destroy  addr11:" << &m_thread;
}

void zqdevthread::postWork(const tnDevCallback &callback, const QSharedPointer<tnconRef> &context)
{
    emit postWorkSig(callback, context);
}

void zqdevthread::stopWork()
{
    qDebug() << "zqdevthread stop work addr:" << &m_thread << "m_work addr00:" << m_work.data();
    emit stopWorkSig();
    qDebug() << "zqdevthread stop work addr:" << &m_thread << "m_work addr11:" << m_work.data();
}

void zqdevthread::exitDevThread()
{
    qDebug() << "zqdevthread exitDevThread  addr00:" << &m_thread << "m_work addr:" << m_work.data();
    m_thread.quit();
    qDebug() << "zqdevthread exitDevThread  addr11:" << &m_thread;
}
