#include "zqmulticastsession.h"

#include "multicast.pb.h"
#include "zqmulticastframe.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QUuid>

namespace {
std::string freshMsgId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}
QByteArray datagramOf(const multicast::Multicast &message)
{
    std::string datagram;
    return zqmulticast::frame(message, &datagram) ? QByteArray::fromStdString(datagram) : QByteArray();
}
}  // namespace

zqmulticastsession::zqmulticastsession(zqMulticastCipher *cipher, QObject *parent) : QObject(parent), m_cipher(cipher)
{
    qRegisterMetaType<zqMulticastDevice>();
}

QByteArray zqmulticastsession::searchDatagram(const QString &manufacturer)
{
    m_searchId = freshMsgId();
    m_searchSources.clear();
    return datagramOf(
        zqmulticast::searchRequest(m_searchId, m_cipher->publicKey().toStdString(), manufacturer.toStdString()));
}

QString zqmulticastsession::macKey(const QString &mac)
{
    return QString(mac).replace(QLatin1Char(':'), QLatin1Char('-')).toUpper();
}

QByteArray zqmulticastsession::commandDatagram(const QByteArray &multiId, const QByteArray &peerKey,
                                               const std::string &plain, std::string *msgId)
{
    QByteArray cipher;
    if (!m_cipher->encrypt(peerKey, QByteArray::fromStdString(plain), &cipher))
        return {};
    *msgId = freshMsgId();
    return datagramOf(zqmulticast::command(*msgId, m_cipher->publicKey().toStdString(), multiId.toStdString(),
                                           cipher.toStdString()));
}

QByteArray zqmulticastsession::activate(const zqMulticastDevice &device, const QString &password, bool syncIpcPassword,
                                        const QString &ipcPassword)
{
    std::string msgId;
    const QByteArray datagram = commandDatagram(
        device.multiId, device.publicKey,
        zqmulticast::setPassword(password.toStdString(), syncIpcPassword, ipcPassword.toStdString()).SerializeAsString(),
        &msgId);
    if (!datagram.isEmpty())
        m_owing.insert(device.multiId, {multicast::DecReply::kSetPassword, msgId, device.publicKey});
    return datagram;
}

QByteArray zqmulticastsession::changeNetwork(const zqMulticastDevice &device, const QString &user,
                                             const QString &password, const QString &ip, const QString &mask,
                                             const QString &gateway, bool dhcp)
{
    std::string msgId;
    const QByteArray datagram = commandDatagram(
        device.multiId, device.publicKey, zqmulticast::updateInfoStep1(user.toStdString()).SerializeAsString(), &msgId);
    if (datagram.isEmpty())
        return datagram;
    m_owing.insert(device.multiId, {multicast::DecReply::kUpdateInfo, msgId, device.publicKey});
    m_changes.insert(device.multiId, {device.publicKey, user, password, ip, mask, gateway, dhcp, false});
    return datagram;
}

void zqmulticastsession::receive(const QByteArray &datagram)
{
    receiveFrom(datagram, QHostAddress());
}

void zqmulticastsession::acceptSearchAnswer(const multicast::DecReply &reply, const QByteArray &peerKey,
                                            const QHostAddress &from)
{
    zqMulticastDevice device;
    if (!zqMulticastDevice::read(reply, peerKey, &device))
        return;
    const QString mac = macKey(device.mac);
    // Trust on first use: a device that later speaks under another key is reported, never silently taken.
    const auto known = m_keys.constFind(mac);
    if (known != m_keys.constEnd() && known.value() != peerKey) {
        qWarning() << "zqmulticastsession::receive public key changed, mac:" << mac;
        emit publicKeyChanged(mac);
        return;
    }
    const QString source = from.toString();
    const auto seen = m_searchSources.constFind(mac);
    if (seen != m_searchSources.constEnd() && seen.value() != source) {
        qDebug() << "zqmulticastsession::receive second source dropped, mac:" << mac << "from:" << source;
        return;
    }
    m_keys.insert(mac, peerKey);
    m_searchSources.insert(mac, source);
    emit deviceFound(device);
}

void zqmulticastsession::receiveFrom(const QByteArray &datagram, const QHostAddress &from)
{
    multicast::Multicast envelope;
    if (!zqmulticast::unframe(datagram.toStdString(), &envelope) ||
        envelope.body_case() != multicast::Multicast::kReply)
        return;
    const QByteArray peerKey = QByteArray::fromStdString(envelope.public_key());
    QByteArray plain;
    if (!m_cipher->decrypt(peerKey, QByteArray::fromStdString(envelope.reply().cipher_data()), &plain)) {
        qDebug() << "decrypt fail";
        return;
    }
    multicast::DecReply reply;
    if (!reply.ParseFromArray(plain.constData(), plain.size()))
        return;
    auto names = [&envelope](const std::string &id) {
        if (id.empty())
            return false;
        for (const std::string &m : envelope.msg_ids()) {
            if (m == id)
                return true;
        }
        return false;
    };
    const QByteArray multiId = QByteArray::fromStdString(reply.multi_id());
    switch (reply.result_case()) {
    case multicast::DecReply::kSearchDevice:
        // An answer to an earlier search, or to somebody else's, is not this search's.
        if (names(m_searchId))
            acceptSearchAnswer(reply, peerKey, from);
        return;
    case multicast::DecReply::kSetPassword:
    case multicast::DecReply::kUpdateInfo: {
        // Only the operation this device owes, for the command that asked, from the key it was sealed for.
        const auto it = m_owing.constFind(multiId);
        if (it == m_owing.constEnd() || it->operation != reply.result_case() || !names(it->msgId) ||
            it->publicKey != peerKey)
            return;
        m_owing.remove(multiId);
        break;
    }
    default:
        return;
    }
    if (reply.result_case() == multicast::DecReply::kSetPassword) {
        emit activated(multiId, reply.set_password().result());
        return;
    }
    const auto &update = reply.update_info();
    auto change = m_changes.find(multiId);
    if (change == m_changes.end())
        return;
    if (!change->secondStep && !update.nonce().empty()) {
        const QByteArray nonce = QByteArray::fromStdString(update.nonce());
        const QByteArray digest =
            QCryptographicHash::hash(change->password.toUtf8() + nonce, QCryptographicHash::Sha256);
        const multicast::DecRequest step2 = zqmulticast::updateInfoStep2(
            change->user.toStdString(), digest.toStdString(), nonce.toStdString(), change->ip.toStdString(),
            change->mask.toStdString(), change->gateway.toStdString(), change->dhcp);
        std::string msgId;
        const QByteArray next = commandDatagram(multiId, change->publicKey, step2.SerializeAsString(), &msgId);
        change->secondStep = true;
        change->password.clear();
        if (!next.isEmpty()) {
            m_owing.insert(multiId, {multicast::DecReply::kUpdateInfo, msgId, change->publicKey});
            emit sendDatagram(next);
            return;
        }
        m_changes.erase(change);
        emit networkChanged(multiId, -1);
        return;
    }
    const bool judged = change->secondStep && update.nonce().empty();
    m_changes.erase(change);
    emit networkChanged(multiId, judged ? int(update.result()) : -1);
}

bool zqmulticastsession::activationSucceeded(int result)
{
    return result == multicast::SET_PWD_OK || result == multicast::SET_PWD_RESULT_6;
}

bool zqmulticastsession::networkChangeSucceeded(int result)
{
    return result == multicast::UPDATE_OK || result == multicast::UPDATE_RESULT_4;
}
