#pragma once

#include <QObject>

#include <functional>

class QTimer;

// Asks a lens for its progress while the lens page is shown: one query at a time, at an interval, and a query that
// is never answered is given up so polling goes on.
class zqPtzProgressPoll : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;
    static constexpr int kTimeoutMs = 5000;

    // Returns true when the query left; a query that did not leave leaves nothing pending.
    using Sender = std::function<bool()>;

    explicit zqPtzProgressPoll(Sender sender, QObject *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Sends at once when active and nothing is pending; true when a query left.
    bool queryNow();
    // The device's progress answer or its failure; either way the next poll may go.
    void answered();
    bool pending() const { return m_pending; }
    void setIntervals(int intervalMs, int timeoutMs);

private:
    Sender m_sender;
    QTimer *m_interval = nullptr;
    QTimer *m_timeout = nullptr;
    bool m_active = false;
    bool m_pending = false;
};
