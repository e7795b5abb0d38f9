#pragma once

#include "zqmulticastsession.h"

// The key exchange of the multicast search over the x25519 library: one key pair for the life of the object, so
// the client's public key stays the same while the search page lives.
class zqMulticastX25519 : public zqMulticastCipher
{
public:
    zqMulticastX25519();
    ~zqMulticastX25519() override;
    zqMulticastX25519(const zqMulticastX25519 &) = delete;
    zqMulticastX25519 &operator=(const zqMulticastX25519 &) = delete;

    // False when the library gave no context; every sealing then fails.
    bool valid() const { return m_context != nullptr; }

    QByteArray publicKey() const override;
    bool encrypt(const QByteArray &peerKey, const QByteArray &plain, QByteArray *cipher) override;
    bool decrypt(const QByteArray &peerKey, const QByteArray &cipher, QByteArray *plain) override;

private:
    void *m_context;
};
