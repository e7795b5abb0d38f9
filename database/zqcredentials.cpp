#include "zqcredentials.h"

#include "zqclientconfig.h"
#include "zqcrypto.h"
#include "zqinstallationkeys.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

const char *const kHashPrefix = "pbkdf2-sha256";
const char *const kTokenPrefix = "rt1$";
const int kSaltBytes = 16;
const int kHashBytes = 32;
const int kTokenBytes = 32;
const int kBlockBytes = 32;
const int kMaxStoredChars = 64;

unsigned newHashIterations()
{
    const unsigned wanted = readIntSetting(zqClientConfig::instance()->passwordHashIterations);
    return qBound(zqCredentials::kMinIterations, wanted, zqCredentials::kMaxIterations);
}

QByteArray derive(const QByteArray &secret, const QByteArray &salt, unsigned iterations)
{
    QByteArray out(kHashBytes, '\0');
    if (zqPbkdf2Sha256(reinterpret_cast<const unsigned char *>(secret.constData()), size_t(secret.size()),
                       reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()), iterations,
                       reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()))
        != 0)
        return QByteArray();
    return out;
}

bool equalBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && !a.isEmpty()
        && zqConstantTimeEqual(a.constData(), b.constData(), size_t(a.size())) == 1;
}

} // namespace

bool zqCredentials::fitsStoredField(const QString &secret)
{
    const int bytes = secret.toUtf8().size();
    return bytes > 0 && bytes <= kMaxSecretBytes;
}

QString zqCredentials::hashSecret(const QString &secret)
{
    if (!fitsStoredField(secret))
        return QString();
    QByteArray salt(kSaltBytes, '\0');
    if (zqRandomBytes(reinterpret_cast<unsigned char *>(salt.data()), size_t(salt.size())) != 0)
        return QString();
    const unsigned iterations = newHashIterations();
    const QByteArray hash = derive(secret.toUtf8(), salt, iterations);
    if (hash.isEmpty())
        return QString();
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kHashPrefix))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool zqCredentials::isHashedSecret(const QString &stored)
{
    return stored.startsWith(QLatin1String(kHashPrefix) + QLatin1Char('$'));
}

bool zqCredentials::verifySecret(const QString &secret, const QString &stored)
{
    if (!fitsStoredField(secret) || !isHashedSecret(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const unsigned iterations = parts.at(1).toUInt(&ok);
    if (!ok || iterations == 0 || iterations > zqCredentials::kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    return equalBytes(derive(secret.toUtf8(), salt, iterations), expected);
}

QByteArray zqCredentials::newToken()
{
    QByteArray token(kTokenBytes, '\0');
    if (zqRandomBytes(reinterpret_cast<unsigned char *>(token.data()), size_t(token.size())) != 0)
        return QByteArray();
    return token;
}

QString zqCredentials::tokenVerifier(const QByteArray &token, const QString &storedPassword)
{
    if (token.size() != kTokenBytes || storedPassword.isEmpty())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(token);
    hash.addData(storedPassword.toUtf8());
    return QLatin1String(kTokenPrefix) + QString::fromLatin1(hash.result().toBase64());
}

bool zqCredentials::verifyToken(const QByteArray &token, const QString &storedPassword, const QString &verifier)
{
    const QString expected = tokenVerifier(token, storedPassword);
    return !expected.isEmpty() && equalBytes(expected.toLatin1(), verifier.toLatin1());
}

namespace {

// A block of the stored form through AES-128 under key, or under the installation's key when key is null.
void cipherBlock(QByteArray &buffer, const unsigned char *key, bool encrypt)
{
    auto *data = reinterpret_cast<unsigned char *>(buffer.data());
    if (!key)
        encrypt ? aes128EncryptBuffer(data, kBlockBytes) : aes128DecryptBuffer(data, kBlockBytes);
    else
        encrypt ? aes128EncryptBufferWithKey(key, data, kBlockBytes) : aes128DecryptBufferWithKey(key, data, kBlockBytes);
}

const unsigned char *keyBytes(const QByteArray &key)
{
    return key.size() == zqInstallationKeys::kPasswordKeyBytes ? reinterpret_cast<const unsigned char *>(key.constData()) : nullptr;
}

QString encodeUnder(const QString &text, const unsigned char *key)
{
    return QString::fromStdString(storedPasswordText(text.toUtf8().toStdString(), key));
}

// The decoded bytes of a stored text, zero-padded to what decoding may write; their count in *length.
bool storedBytes(const QString &stored, QByteArray *buffer, int *length)
{
    const QByteArray text = stored.toUtf8();
    if (text.isEmpty() || text.size() > kMaxStoredChars)
        return false;
    *buffer = QByteArray(kMaxStoredChars + 3, '\0');
    *length = base64DecodeBuffer(reinterpret_cast<unsigned char *>(buffer->data()), text.constData());
    return *length >= 0;
}

QString decodeUnder(const QString &stored, const unsigned char *key)
{
    return QString::fromStdString(passwordFromStoredText(stored.toUtf8().toStdString(), key));
}

} // namespace

QString encodeDeviceText(const QString &text) { return encodeUnder(text, nullptr); }

QString decodeDeviceText(const QString &stored) { return decodeUnder(stored, nullptr); }

QString encodeDeviceText(const QString &text, const QByteArray &key)
{
    return keyBytes(key) ? encodeUnder(text, keyBytes(key)) : QString();
}

QString decodeDeviceText(const QString &stored, const QByteArray &key)
{
    return keyBytes(key) ? decodeUnder(stored, keyBytes(key)) : QString();
}

QString reencryptDeviceText(const QString &stored, const QByteArray &fromKey, const QByteArray &toKey)
{
    QByteArray buffer;
    int length = 0;
    // Byte for byte, so that a text reads back exactly as before whatever it holds.
    if (!keyBytes(fromKey) || !keyBytes(toKey) || !storedBytes(stored, &buffer, &length) || length != kBlockBytes)
        return QString();
    cipherBlock(buffer, keyBytes(fromKey), false);
    cipherBlock(buffer, keyBytes(toKey), true);
    return QString::fromLatin1(buffer.left(kBlockBytes).toBase64());
}
