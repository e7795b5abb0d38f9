#include "zqptzprogresspoll.h"

#include <QTimer>

zqPtzProgressPoll::zqPtzProgressPoll(Sender sender, QObject *parent)
    : QObject(parent)
    , m_sender(std::move(sender))
{
    m_interval = new QTimer(this);
    m_interval->setInterval(kIntervalMs);
    connect(m_interval, &QTimer::timeout, this, &zqPtzProgressPoll::queryNow);
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(kTimeoutMs);
    connect(m_timeout, &QTimer::timeout, this, &zqPtzProgressPoll::answered);
}

void zqPtzProgressPoll::setIntervals(int intervalMs, int timeoutMs)
{
    m_interval->setInterval(intervalMs);
    m_timeout->setInterval(timeoutMs);
}

void zqPtzProgressPoll::setActive(bool active)
{
    m_active = active;
    if (active) {
        m_interval->start();
        return;
    }
    m_interval->stop();
    m_timeout->stop();
    m_pending = false;
}

bool zqPtzProgressPoll::queryNow()
{
    if (!m_active || m_pending || !m_sender || !m_sender())
        return false;
    m_pending = true;
    m_timeout->start();
    return true;
}

void zqPtzProgressPoll::answered()
{
    m_pending = false;
    m_timeout->stop();
}
