#include "monitormanage.h"

#include <QThread>

MonitorManage *MonitorManage::instance()
{
    static MonitorManage manage;
    return &manage;
}

MonitorManage::MonitorManage() = default;

void MonitorManage::stop(int waitMs)
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait(waitMs);
}
