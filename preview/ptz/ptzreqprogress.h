#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The lens page's progress polling: one query at a time, the next one an interval after an answer, and a
// query whose answer never comes frees the poll after a time-out. Lives on the GUI thread.
class PtzReqProgressPoll : public QObject
{
    Q_OBJECT
public:
    using Visible = std::function<bool()>;  // the lens page is shown
    using Send = std::function<bool()>;     // sends one query; false when nothing was sent
    static constexpr int kIntervalMs = 500;
    static constexpr int kTimeoutMs = 25000;

    PtzReqProgressPoll(Visible visible, Send send, QObject *parent = nullptr);

    // Sends a query now when the page is shown and none is pending; true when one was sent.
    bool queryPtzProgress();
    // An answer of the progress query (or a failure of its transport) came.
    void answered();
    // Asks for the next query after the interval.
    void queryLater();
    void stop();
    bool pending() const { return m_pending; }
    void setTimes(int intervalMs, int timeoutMs);

private:
    Visible m_visible;
    Send m_send;
    QTimer m_interval;
    QTimer m_timeout;
    bool m_pending = false;
};
