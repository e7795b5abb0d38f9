#pragma once

#include <QMutex>
#include <QObject>

// The record-disk model of the process: its lock guards the record path while a caller reads or changes it.
class zqlocalrecdiskmodel : public QObject
{
    Q_OBJECT
public:
    static zqlocalrecdiskmodel *instance();
    QMutex *lock() { return &m_lock; }

private:
    zqlocalrecdiskmodel() = default;
    QMutex m_lock;
};
