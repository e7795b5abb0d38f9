#include "zqdevkeypair.h"

#include "pbkdf.h"
#include "x25519.h"

zqDevKeyPair::zqDevKeyPair() : m_context(createX25519()) {}

zqDevKeyPair::~zqDevKeyPair()
{
    if (m_context)
        destroyX25519(m_context);
}

QString zqDevKeyPair::publicKey() const
{
    return m_context ? QString::fromStdString(getPublicKey(m_context, true)) : QString();
}

void zqDevKeyPair::renew()
{
    if (m_context)
        destroyX25519(m_context);
    m_context = createX25519();
}

bool zqDevKeyPair::encrypt(const QString &peerKey, const QString &plain, QString *cipher) const
{
    std::string out;
    if (!m_context || !cipher || peerKey.isEmpty()
        || !::encrypt(m_context, peerKey.toStdString(), plain.toUtf8().toStdString(), out, true))
        return false;
    *cipher = QString::fromStdString(out);
    return true;
}

bool zqDevKeyPair::decrypt(const QString &peerKey, const QString &cipher, QString *plain) const
{
    std::string out;
    if (!m_context || !plain || !::decrypt(m_context, peerKey.toStdString(), cipher.toStdString(), out))
        return false;
    *plain = QString::fromUtf8(out.data(), int(out.size()));
    return true;
}

bool zqDevKeyPair::seal(const QByteArray &key, const QByteArray &plain, QByteArray *sealed) const
{
    std::string out;
    if (!m_context || !sealed || key.size() != kSealKeyBytes
        || !encrypt256(m_context, key.toStdString(), std::string(12, '0'), plain.toStdString(), out, false))
        return false;
    *sealed = QByteArray::fromStdString(out);
    return true;
}

bool zqDevKeyPair::open(const QByteArray &key, const QByteArray &sealed, QByteArray *plain) const
{
    std::string out;
    if (!m_context || !plain || key.size() != kSealKeyBytes
        || !decrypt256(m_context, key.toStdString(), sealed.toStdString(), out))
        return false;
    *plain = QByteArray::fromStdString(out);
    return true;
}

QString zqSaltedSecret(const QString &secret, const QByteArray &salt, int iterations)
{
    if (salt.size() != kZqSaltBytes || iterations < 1 || iterations > kZqMaxSaltIterations)
        return QString();
    const QByteArray bytes = secret.toUtf8();
    unsigned char out[32];
    if (pbkdfDerive(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                    reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), iterations, out,
                    int(sizeof out)) != 0)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), int(sizeof out)).toBase64());
}
