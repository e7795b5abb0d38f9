#include "zqmulticastx25519.h"

#include "x25519.h"

zqMulticastX25519::zqMulticastX25519() : m_context(createX25519()) {}

zqMulticastX25519::~zqMulticastX25519() { destroyX25519(m_context); }

QByteArray zqMulticastX25519::publicKey() const
{
    return QByteArray::fromStdString(getPublicKey(m_context, true));
}

bool zqMulticastX25519::encrypt(const QByteArray &peerKey, const QByteArray &plain, QByteArray *cipher)
{
    std::string out;
    if (!cipher || !::encrypt(m_context, peerKey.toStdString(), plain.toStdString(), out, true))
        return false;
    *cipher = QByteArray::fromStdString(out);
    return true;
}

bool zqMulticastX25519::decrypt(const QByteArray &peerKey, const QByteArray &cipher, QByteArray *plain)
{
    std::string out;
    if (!plain || !::decrypt(m_context, peerKey.toStdString(), cipher.toStdString(), out))
        return false;
    *plain = QByteArray::fromStdString(out);
    return true;
}
