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

QByteArray zqmulticastsession::searchDatagram(const QString &manufacturer) const
{
    return datagramOf(
        zqmulticast::searchRequest(freshMsgId(), m_cipher->publicKey().toStdString(), manufacturer.toStdString()));
}

QByteArray zqmulticastsession::commandDatagram(const QByteArray &multiId, const QByteArray &peerKey,
                                               const std::string &plain)
{
    QByteArray cipher;
    if (!m_cipher->encrypt(peerKey, QByteArray::fromStdString(plain), &cipher))
        return {};
    return datagramOf(zqmulticast::command(freshMsgId(), m_cipher->publicKey().toStdString(), multiId.toStdString(),
                                           cipher.toStdString()));
}

QByteArray zqmulticastsession::activate(const zqMulticastDevice &device, const QString &password, bool syncIpcPassword,
                                        const QString &ipcPassword)
{
    const QByteArray datagram = commandDatagram(
        device.multiId, device.publicKey,
        zqmulticast::setPassword(password.toStdString(), syncIpcPassword, ipcPassword.toStdString()).SerializeAsString());
    if (!datagram.isEmpty())
        m_owing.insert(device.multiId, multicast::DecReply::kSetPassword);
    return datagram;
}

QByteArray zqmulticastsession::changeNetwork(const zqMulticastDevice &device, const QString &user,
                                             const QString &password, const QString &ip, const QString &mask,
                                             const QString &gateway, bool dhcp)
{
    const QByteArray datagram = commandDatagram(device.multiId, device.publicKey,
                                                zqmulticast::updateInfoStep1(user.toStdString()).SerializeAsString());
    if (datagram.isEmpty())
        return datagram;
    m_owing.insert(device.multiId, multicast::DecReply::kUpdateInfo);
    m_changes.insert(device.multiId, {device.publicKey, user, password, ip, mask, gateway, dhcp, false});
    return datagram;
}

void zqmulticastsession::receive(const QByteArray &datagram)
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
    const QByteArray multiId = QByteArray::fromStdString(reply.multi_id());
    switch (reply.result_case()) {
    case multicast::DecReply::kSearchDevice: {
        zqMulticastDevice device;
        if (zqMulticastDevice::read(reply, peerKey, &device))
            emit deviceFound(device);
        return;
    }
    case multicast::DecReply::kSetPassword:
    case multicast::DecReply::kUpdateInfo:
        // Only the operation this device owes; a stray or repeated answer changes nothing.
        if (m_owing.value(multiId, -1) != reply.result_case())
            return;
        m_owing.remove(multiId);
        break;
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
        const QByteArray next = commandDatagram(multiId, change->publicKey, step2.SerializeAsString());
        change->secondStep = true;
        change->password.clear();
        if (!next.isEmpty()) {
            m_owing.insert(multiId, multicast::DecReply::kUpdateInfo);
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
