#pragma once

#include <QByteArray>
#include <QString>

class zqdatabase;

// The installation's own keys: the SQLCipher key of "base.db" (a random raw key, which needs no key derivation) and
// the key of the stored device passwords. Made from a random source at the first start and kept in the owner-only
// main settings; the built-in keys of earlier versions only read what those wrote.
//
// A key is replaced in steps that each leave every file readable with a key the settings hold: the new key is first
// kept beside the old one, the file is moved under it (a re-keyed copy renamed over it; the stored passwords in one
// transaction that also records their key in the file), and only then does the new key take the old one's place.
// A start interrupted anywhere goes on from there at the next start.
namespace zqInstallationKeys {

constexpr int kDatabaseKeyBytes = 32;
constexpr int kPasswordKeyBytes = 16;
constexpr int kFileKeyBytes = 32;

// Makes the main settings owner-only and the keys that are missing, and hands the file cipher its key; on the GUI
// thread, before "base" opens. False when the settings cannot be written: nothing may then be keyed.
bool prepare();

// Once "base" is open: moves the stored device passwords under the installation's key, takes the new keys into use
// in the settings as far as the file is under them, and hands the password key to the stored-text format. False
// when a step was left for the next start.
bool finish();

// "x'<64 hexadecimal digits>'", SQLCipher's form of a raw key.
QString rawDatabaseKey(const QByteArray &bytes);
bool isRawDatabaseKey(const QString &key);
// The 16 bytes of a password key setting; empty when it is not 32 hexadecimal digits.
QByteArray passwordKeyBytes(const QString &setting);
// The 32 bytes of the file key setting; empty when it is not 64 hexadecimal digits.
QByteArray fileKeyBytes(const QString &setting);

// A copy of "base" for another installation, which knows neither of this one's keys: the file under copyKey (SQLCipher's
// form), its stored texts under textKey (kPasswordKeyBytes) and without the check of their key. Runs on the "base"
// worker with its connection; path is replaced.
bool writeExchangeCopy(zqdatabase *base, const QString &path, const QString &copyKey, const QByteArray &textKey,
                       QString *error = nullptr);
// Takes such a copy into this installation: the file moved under the installation's database key, its stored texts
// under the built-in password key with that key's check, which the next start moves under the installation's own.
bool adoptExchangeCopy(const QString &path, const QString &copyKey, const QByteArray &textKey,
                       QString *error = nullptr);

} // namespace zqInstallationKeys
