#pragma once

#include <QByteArray>
#include <QString>

// Stored forms of credentials.
namespace zqCredentials {

// Longest password or answer kept, as UTF-8 bytes; the stored fields of the devices hold no more.
constexpr int kMaxSecretBytes = 32;
// Bounds of the rounds a new hash takes (the setting "security/passwordHashIterations"); a stored hash keeps its own.
constexpr unsigned kMinIterations = 1000;
constexpr unsigned kMaxIterations = 10000000;

// 1 to kMaxSecretBytes UTF-8 bytes.
bool fitsStoredField(const QString &secret);

// Salted PBKDF2-HMAC-SHA256 (zqPbkdf2Sha256) of a local password or security answer,
// "pbkdf2-sha256$<iterations>$<salt>$<hash>";
// empty when the secret does not fit the stored field.
QString hashSecret(const QString &secret);
// Constant time over the hash; false for an empty secret or a stored text of another form.
bool verifySecret(const QString &secret, const QString &stored);
bool isHashedSecret(const QString &stored);

// Remembered login: a random token kept outside the database, and its verifier kept in it, bound to the
// password's stored form so that a new password ends every remembered login.
QByteArray newToken();
QString tokenVerifier(const QByteArray &token, const QString &storedPassword);
bool verifyToken(const QByteArray &token, const QString &storedPassword, const QString &verifier);

} // namespace zqCredentials

// Reversible stored form of device user names and passwords (and of legacy local passwords): AES-128 under
// the installation's password key, Base64; empty for a text that does not fit the stored field.
QString encodeDeviceText(const QString &text);
// Empty for a stored text that is empty, longer than 64 characters or not Base64.
QString decodeDeviceText(const QString &stored);
// The same under a 16-byte key of the caller's, for texts not written under the installation's key (legacy
// databases, files exchanged between installations); empty for a key of another size.
QString encodeDeviceText(const QString &text, const QByteArray &key);
QString decodeDeviceText(const QString &stored, const QByteArray &key);
// A stored text under fromKey written anew under toKey; empty for a text not of the stored form.
QString reencryptDeviceText(const QString &stored, const QByteArray &fromKey, const QByteArray &toKey);
