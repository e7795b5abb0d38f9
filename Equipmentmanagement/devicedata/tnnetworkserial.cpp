#include "tnnetworkserial.h"

#include "deviceiteminfo.h"
#include "zqappclosing.h"

#include <QTimer>

TNNetworkSerial::TNNetworkSerial(DeviceIteminfo *device)
    : QObject(device)
    , m_device(device)
    , m_lostAnswer(new QTimer(this))
{
    m_lostAnswer->setSingleShot(true);
    connect(m_lostAnswer, &QTimer::timeout, this, [this] {
        if (!m_entries.isEmpty())
            giveUpHead(m_entries.first().ticket, kResultTimedOut);
    });
}

void TNNetworkSerial::post(const QString &path, const QJsonObject &body, int command, int timeoutSeconds)
{
    m_entries.append(Entry{path, body, command, timeoutSeconds, ++m_lastTicket});
    if (m_entries.size() == 1 && !g_appClosing)
        sendHead();
}

void TNNetworkSerial::clear()
{
    m_entries.clear();
    m_lostAnswer->stop();
}

bool TNNetworkSerial::takeAnswer(quint64 ticket)
{
    if (m_entries.isEmpty() || m_entries.first().ticket != ticket)
        return false;
    m_entries.removeFirst();
    m_lostAnswer->stop();
    if (!m_entries.isEmpty() && !g_appClosing)
        sendHead();
    return true;
}

void TNNetworkSerial::sendHead()
{
    const Entry head = m_entries.first();
    zqdevsessionengine *engine = DeviceIteminfo::sessionEngine();
    m_sendingTicket = head.ticket;
    const bool sent = engine && engine->sendApi(*m_device, head.path, head.body, head.command, head.timeoutSeconds);
    m_sendingTicket = 0;
    if (!sent) {
        // Reported from the event loop, so a caller of post never sees its own answer before post returns.
        QTimer::singleShot(0, this, [this, ticket = head.ticket] { giveUpHead(ticket, kResultSendFailed); });
        return;
    }
    m_lostAnswer->start(qBound(0, head.timeoutSeconds, kLongestTimeoutSeconds) * 1000 + kLostAnswerMarginMs);
}

void TNNetworkSerial::giveUpHead(quint64 ticket, int result)
{
    if (m_entries.isEmpty() || m_entries.first().ticket != ticket)
        return;
    const int command = m_entries.first().command;
    m_device->recQueuedHttpResp(ticket, command, QJsonObject(), result, QByteArray());
}
