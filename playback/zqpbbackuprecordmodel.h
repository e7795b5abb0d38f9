#pragma once

#include <QList>
#include <QObject>

// The record download and backup tasks.
class zqpbbackuprecordmodel : public QObject
{
    Q_OBJECT
public:
    enum Status { Waiting = 0, Running = 1, Finished = 2, Failed = 3, Interrupted = 4 };

    explicit zqpbbackuprecordmodel(QObject *parent = nullptr);
    int addTask();
    QList<int> statuses() const { return m_status; }
    void setStatus(int task, int status);
    // Every task not yet finished or failed becomes interrupted.
    void interruptAll();

private:
    QList<int> m_status;
};
