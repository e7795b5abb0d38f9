#pragma once

#include "zqmulticastdevice.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>

#include <string>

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

    // An empty manufacturer asks for an unfiltered search. Each call starts a new search: only answers that name
    // its request id are taken from then on.
    QByteArray searchDatagram(const QString &manufacturer = QString());
    // Command datagrams; empty when nothing can be sent, else the device owes an answer.
    QByteArray activate(const zqMulticastDevice &device, const QString &password, bool syncIpcPassword = false,
                        const QString &ipcPassword = QString());
    QByteArray changeNetwork(const zqMulticastDevice &device, const QString &user, const QString &password,
                             const QString &ip, const QString &mask, const QString &gateway, bool dhcp);
    // One received datagram, as the transport passes it on, with the address it came from when known.
    void receive(const QByteArray &datagram);
    void receiveFrom(const QByteArray &datagram, const QHostAddress &from);
    // The request id of the running search; empty before the first.
    QString searchId() const { return QString::fromStdString(m_searchId); }
    // MAC in the found-device form: upper case, parts joined by "-".
    static QString macKey(const QString &mac);

    static bool activationSucceeded(int result);
    static bool networkChangeSucceeded(int result);

signals:
    void deviceFound(zqMulticastDevice device);
    // A device answered under another public key than the first one seen for its MAC; the answer was dropped.
    void publicKeyChanged(QString mac);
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
    struct owed
    {
        int operation = -1;  // DecReply result case
        std::string msgId;
        QByteArray publicKey;
    };
    QByteArray commandDatagram(const QByteArray &multiId, const QByteArray &peerKey, const std::string &plain,
                               std::string *msgId);
    void acceptSearchAnswer(const multicast::DecReply &reply, const QByteArray &peerKey, const QHostAddress &from);

    zqMulticastCipher *m_cipher;
    QMap<QByteArray, owed> m_owing;  // by multi_id
    std::string m_searchId;
    QMap<QString, QString> m_searchSources;  // MAC -> the address its answers to this search come from
    QMap<QString, QByteArray> m_keys;        // MAC -> the first public key seen, for the session's life
    QMap<QByteArray, pendingChange> m_changes;
};
