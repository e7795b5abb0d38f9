#include "zqlocalrecordoperator.h"

#include <QDebug>

zqlocalrecordoperator *zqlocalrecordoperator::instance()
{
    static zqlocalrecordoperator recorder;
    return &recorder;
}

zqlocalrecordoperator::zqlocalrecordoperator() { m_thread.setObjectName(QStringLiteral("local-recorder")); }

zqlocalrecordoperator::~zqlocalrecordoperator()
{
    m_thread.quit();
    m_thread.wait();
}

void zqlocalrecordoperator::startThread()
{
    // A stop asked for just before would otherwise end the thread this start finds running.
    if (m_stopping && !m_thread.wait(kRestartWaitMs))
        qWarning() << "zqlocalrecordoperator::startThread: the earlier thread has not ended";
    m_stopping = false;
    if (!m_thread.isRunning())
        m_thread.start();
}

void zqlocalrecordoperator::stopThread()
{
    if (!m_thread.isRunning())
        return;
    m_stopping = true;
    m_thread.quit();
}
