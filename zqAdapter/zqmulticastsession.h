#pragma once

#include "zqmulticastdevice.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

// The key exchange of the multicast search: one key pair for the life of the search page.
class zqMulticastCipher
{
public:
    virtual ~zqMulticastCipher() = default;
    virtual QByteArray publicKey() const = 0;
    virtual bool encrypt(const QByteArray &peerKey, const QByteArray &plain, QByteArray *cipher) = 0;
    virtual bool decrypt(const QByteArray &peerKey, const QByteArray &cipher, QByteArray *plain) = 0;
};

// The conversations of the multicast search held by the search page: the search, activation and the two steps
// of a network change, with the set of devices that owe an answer. Lives on the GUI thread.
class zqmulticastsession : public QObject
{
    Q_OBJECT
public:
    explicit zqmulticastsession(zqMulticastCipher *cipher, QObject *parent = nullptr);

    // An empty manufacturer asks for an unfiltered search.
    QByteArray searchDatagram(const QString &manufacturer = QString()) const;
    // Command datagrams; empty when nothing can be sent, else the device owes an answer.
    QByteArray activate(const zqMulticastDevice &device, const QString &password, bool syncIpcPassword = false,
                        const QString &ipcPassword = QString());
    QByteArray changeNetwork(const zqMulticastDevice &device, const QString &user, const QString &password,
                             const QString &ip, const QString &mask, const QString &gateway, bool dhcp);
    // One received datagram, as the transport passes it on.
    void receive(const QByteArray &datagram);

    static bool activationSucceeded(int result);
    static bool networkChangeSucceeded(int result);

signals:
    void deviceFound(zqMulticastDevice device);
    void activated(QByteArray multiId, int result);
    void networkChanged(QByteArray multiId, int result);
    // The second step of a network change, to go out through the transport.
    void sendDatagram(QByteArray datagram);

private:
    struct pendingChange
    {
        QByteArray publicKey;
        QString user;
        QString password;
        QString ip;
        QString mask;
        QString gateway;
        bool dhcp = true;
        bool secondStep = false;
    };
    QByteArray commandDatagram(const QByteArray &multiId, const QByteArray &peerKey, const std::string &plain);

    zqMulticastCipher *m_cipher;
    QMap<QByteArray, int> m_owing;  // multi_id -> the operation owed (DecReply result case)
    QMap<QByteArray, pendingChange> m_changes;
};
