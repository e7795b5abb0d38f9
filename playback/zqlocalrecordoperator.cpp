#include "zqlocalrecordoperator.h"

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
    if (!m_thread.isRunning())
        m_thread.start();
}

void zqlocalrecordoperator::stopThread() { m_thread.quit(); }
