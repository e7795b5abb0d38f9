#pragma once

#include "searchwork.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

// The LAN multicast search transport owned by the search page: requests go out on every IPv4 interface, each
// distinct reply comes back as raw bytes on the GUI thread.
class zqmulticastsearch : public QObject
{
    Q_OBJECT
public:
    explicit zqmulticastsearch(QObject *parent = nullptr, zqMulticastInterfaceSource source = {});
    ~zqmulticastsearch() override;

    void sendSearchData(const QByteArray &request);
    void stopSearch();

signals:
    void sendData(QByteArray data);
    void resvData(QByteArray data);
    // The same datagram with the address it came from.
    void resvDatagram(QByteArray data, QHostAddress from);
    void stopSendInfo();
    void socketsReady(QStringList addresses, quint16 port);

public slots:
    void recvSearchWork(QByteArray data, QHostAddress from = QHostAddress());

private:
    QThread m_thread;
    SearchWork *m_worker;
    bool m_passingOn = true;
};
