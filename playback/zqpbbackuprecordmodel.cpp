#include "zqpbbackuprecordmodel.h"

zqpbbackuprecordmodel::zqpbbackuprecordmodel(QObject *parent)
    : QObject(parent)
{
}

int zqpbbackuprecordmodel::addTask()
{
    m_status << Waiting;
    return m_status.size() - 1;
}

void zqpbbackuprecordmodel::setStatus(int task, int status)
{
    if (task >= 0 && task < m_status.size())
        m_status[task] = status;
}

void zqpbbackuprecordmodel::interruptAll()
{
    for (int &status : m_status)
        if (status == Waiting || status == Running)
            status = Interrupted;
}
