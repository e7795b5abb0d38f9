#include "ptzreqprogress.h"

PtzReqProgressPoll::PtzReqProgressPoll(Visible visible, Send send, QObject *parent)
    : QObject(parent), m_visible(std::move(visible)), m_send(std::move(send))
{
    m_interval.setSingleShot(true);
    m_timeout.setSingleShot(true);
    setTimes(kIntervalMs, kTimeoutMs);
    connect(&m_interval, &QTimer::timeout, this, &PtzReqProgressPoll::queryPtzProgress);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        m_pending = false;
        queryLater();
    });
}

bool PtzReqProgressPoll::queryPtzProgress()
{
    if (m_pending || !m_visible || !m_visible())
        return false;
    // Pending only once a query is out: a query that could not be sent must not block the next one.
    if (!m_send || !m_send())
        return false;
    m_pending = true;
    m_interval.stop();
    m_timeout.start();
    return true;
}

void PtzReqProgressPoll::answered()
{
    m_pending = false;
    m_timeout.stop();
}

void PtzReqProgressPoll::queryLater()
{
    if (!m_pending && !m_interval.isActive())
        m_interval.start();
}

void PtzReqProgressPoll::stop()
{
    m_pending = false;
    m_interval.stop();
    m_timeout.stop();
}

void PtzReqProgressPoll::setTimes(int intervalMs, int timeoutMs)
{
    m_interval.setInterval(intervalMs);
    m_timeout.setInterval(timeoutMs);
}
