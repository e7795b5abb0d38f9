#include "alarm_tablemodel.h"

alarm_tablemodel *alarm_tablemodel::instance()
{
    static alarm_tablemodel model;
    return &model;
}

alarm_tablemodel::alarm_tablemodel() { m_captureDisk.setObjectName(QStringLiteral("capture-disk")); }

alarm_tablemodel::~alarm_tablemodel()
{
    m_captureDisk.quit();
    m_captureDisk.wait();
}

void alarm_tablemodel::startWorker()
{
    if (!m_captureDisk.isRunning())
        m_captureDisk.start();
}

void alarm_tablemodel::stopWorker() { m_captureDisk.quit(); }

void alarm_tablemodel::closePopupWindows() { emit popupWindowsClosed(); }
