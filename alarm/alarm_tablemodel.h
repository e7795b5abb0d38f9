#pragma once

#include <QObject>
#include <QThread>

// The real-time alarm list of the process; the captures of its alarms are written on the capture-disk thread.
class alarm_tablemodel : public QObject
{
    Q_OBJECT
public:
    static alarm_tablemodel *instance();

    void startWorker();
    // The capture-disk thread ends once the captures in hand are written.
    void stopWorker();
    bool isWorkerRunning() const { return m_captureDisk.isRunning(); }
    // The pop-up video windows of alarms close.
    void closePopupWindows();

signals:
    void popupWindowsClosed();

private:
    alarm_tablemodel();
    ~alarm_tablemodel() override;
    QThread m_captureDisk;
};
