#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>

// The file cipher of stored secrets (the cloud account's password and tokens): sealed under the installation's
// 32-byte key, each sealing with a fresh random nonce, as Base64 text that survives a UTF-8 round trip.
// One per process; every call may come from any thread.
class encryFile : public QObject
{
public:
    static constexpr int kKeyBytes = 32;

    static encryFile *instance();

    explicit encryFile(QObject *parent = nullptr);
    ~encryFile() override;

    // The installation's key, handed over at start-up; false for a key of another size or the built-in one.
    bool setKey(const QByteArray &key);
    bool hasKey() const;

    // Empty without the installation's key or when the library refuses.
    QByteArray encrypt(const QByteArray &data) const;
    // Under the installation's key, else under the built-in one for what was written before; empty for a wrong
    // key or changed data, which the caller keeps as it is.
    QByteArray decrypt(const QByteArray &data) const;

    // The key of earlier versions, the same in every installation: only to read what those wrote.
    static QByteArray builtInKey();

private:
    void *m_context = nullptr;
    mutable QMutex m_mutex; // the key arrives after other threads may have started
    QByteArray m_key;
};
