#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class DeviceIteminfo;
class QTimer;

// The device's first-in first-out queue of its own JSON API requests: one is outstanding at a time, and
// only the answer of that very request (matched by its ticket, not by its command number) moves the queue
// on. Lives on the GUI thread.
class TNNetworkSerial : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QString path;
        QJsonObject body;
        int command = -1;
        int timeoutSeconds = 0;
        quint64 ticket = 0;
    };

    // The transport answers every request by its time-out at the latest; this margin only guards against an
    // answer that never comes (a cancelled request, a missing network manager).
    static constexpr int kLostAnswerMarginMs = 5000;
    static constexpr int kLongestTimeoutSeconds = 24 * 3600;
    // Result codes the queue reports itself when the transport could not.
    static constexpr int kResultSendFailed = -1;
    static constexpr int kResultTimedOut = 2;

    explicit TNNetworkSerial(DeviceIteminfo *device);

    void post(const QString &path, const QJsonObject &body, int command, int timeoutSeconds);
    // Drops every entry without sending it; an answer still on its way is then ignored.
    void clear();
    int size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    // The ticket of the request being handed to the sender right now, 0 at any other time: the sender ties
    // the request's answer to it.
    quint64 sendingTicket() const { return m_sendingTicket; }
    // True when the ticket is the outstanding head's: the head is removed and the next entry sent.
    bool takeAnswer(quint64 ticket);

private:
    void sendHead();
    void giveUpHead(quint64 ticket, int result);

    DeviceIteminfo *m_device;
    QList<Entry> m_entries;
    quint64 m_lastTicket = 0;
    quint64 m_sendingTicket = 0;
    QTimer *m_lostAnswer;
};
