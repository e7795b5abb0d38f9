#pragma once

#include <QByteArray>
#include <QString>

// One x25519 key pair of the client and the protections that device passwords, recovery answers and list files
// travel under. The key pair lives as long as the object; renew draws a new one. Texts exchanged with devices
// (public keys, ciphers) are Base64. One thread at a time.
class zqDevKeyPair
{
public:
    zqDevKeyPair();
    ~zqDevKeyPair();
    zqDevKeyPair(const zqDevKeyPair &) = delete;
    zqDevKeyPair &operator=(const zqDevKeyPair &) = delete;

    // False when the random source gave no key pair; every operation then fails.
    bool valid() const { return m_context != nullptr; }
    // The public key sent as "peer_key"; empty when not valid.
    QString publicKey() const;
    // Drops the key pair and makes a new one, so a second secret travels under a second client key.
    void renew();

    // Towards the device's public key; false leaves the output untouched.
    bool encrypt(const QString &peerKey, const QString &plain, QString *cipher) const;
    bool decrypt(const QString &peerKey, const QString &cipher, QString *plain) const;

    // Sealing under a 32-byte key: the sealed bytes begin with 0xB0 and open with the key alone.
    static constexpr char kSealMark = char(0xB0);
    static constexpr int kSealKeyBytes = 32;
    bool seal(const QByteArray &key, const QByteArray &plain, QByteArray *sealed) const;
    bool open(const QByteArray &key, const QByteArray &sealed, QByteArray *plain) const;

private:
    void *m_context = nullptr;
};

// The salted form of a secret: 32 bytes derived from its UTF-8 bytes, the device's 32-byte salt and the
// iteration count, as Base64. Empty for a salt of another length, a count below 1 or a failed derivation.
QString zqSaltedSecret(const QString &secret, const QByteArray &salt, int iterations);
constexpr int kZqSaltBytes = 32;
// A device never asks for more rounds than this; more would stall the GUI thread.
constexpr int kZqMaxSaltIterations = 1000000;
