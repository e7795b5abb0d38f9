#pragma once

#include "zqkitmodal.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;
class WaitingDialog;

// The application-wide busy indicator: started after a request the page waits for and stopped in the
// answer handler, which runs inside the wait; it stops itself after its time-out.
class zqwaitingdialog : public QObject
{
    Q_OBJECT
public:
    explicit zqwaitingdialog(QObject *parent = nullptr);
    ~zqwaitingdialog() override;

    // Centred on the reference widget's window, or on the main window when the widget is null.
    void startWaiting(QWidget *reference, int seconds = kDefaultSeconds);
    void startWaitingAt(int x, int y, int seconds = kDefaultSeconds);
    void startWaitingAtPoint(const QPoint &point, int seconds = kDefaultSeconds);
    void stopWaiting();

    bool isWaiting() const { return m_run.running(); }
    WaitingDialog *dialog() const { return m_dialog; }
    QTimer *timeoutTimer() { return &m_timer; }

    static constexpr int kDefaultSeconds = 60;
    // seconds x 1000 in 64 bits; a time-out that does not fit a timer's interval means no time-out.
    static qint64 timeoutMs(int seconds) { return qint64(seconds) * 1000; }

private:
    WaitingDialog *m_dialog = nullptr;
    QTimer m_timer;
    zqKitModalRun m_run;
};
