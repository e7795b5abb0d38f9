#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QObject>

#include <functional>

class QUdpSocket;

// A received datagram's source travels with it to the GUI thread.
Q_DECLARE_METATYPE(QHostAddress)

// One interface as the multicast search sees it: the interface for the group join and its addresses in order.
struct zqMulticastInterface
{
    QNetworkInterface interface;
    QString name;
    QString mac;
    QList<QHostAddress> addresses;
};
using zqMulticastInterfaceSource = std::function<QList<zqMulticastInterface>()>;

// Sends multicast search requests from every IPv4 interface and passes on each distinct reply.
// Lives on the search thread of zqmulticastsearch.
class SearchWork : public QObject
{
    Q_OBJECT
public:
    // An empty source means the host's interfaces.
    explicit SearchWork(zqMulticastInterfaceSource source = {});

    static QList<zqMulticastInterface> hostInterfaces();

signals:
    void recvDataSig(QByteArray data, QHostAddress from);
    // After the sockets are opened: their addresses in order and the shared local port (0 when none).
    void udpReady(QStringList addresses, quint16 port);

public slots:
    void stoprecvData();
    void sendWorkRes(QByteArray request);
    void readPendingDatagrams();
    void init_udp();

private:
    zqMulticastInterfaceSource m_source;
    QList<QUdpSocket *> m_sockets;
    QList<QByteArray> m_received;
};
