#include "encryfile.h"

#include "x25519.h"

#include <QDebug>
#include <QMutexLocker>

namespace {

std::string bytesOf(const QByteArray &data) { return std::string(data.constData(), size_t(data.size())); }

QByteArray arrayOf(const std::string &data) { return QByteArray(data.data(), int(data.size())); }

} // namespace

encryFile *encryFile::instance()
{
    static encryFile cipher;
    return &cipher;
}

encryFile::encryFile(QObject *parent)
    : QObject(parent)
    , m_context(createX25519())
{
    if (!m_context)
        qWarning() << "encryFile::encryFile: no cipher context";
}

encryFile::~encryFile()
{
    destroyX25519(m_context);
    m_key.fill('\0');
}

QByteArray encryFile::builtInKey()
{
    // Kept in pieces as earlier versions kept it.
    QByteArray key;
    key.reserve(kKeyBytes);
    for (const char *piece : {"Nv7rPl2x", "Q9kZ4mWc", "T3hB8yLd", "R6fJ1sGe"})
        key.append(piece);
    return key;
}

bool encryFile::setKey(const QByteArray &key)
{
    if (key.size() != kKeyBytes || key == builtInKey())
        return false;
    QMutexLocker lock(&m_mutex);
    m_key = key;
    return true;
}

bool encryFile::hasKey() const
{
    QMutexLocker lock(&m_mutex);
    return !m_key.isEmpty();
}

QByteArray encryFile::encrypt(const QByteArray &data) const
{
    QByteArray key;
    {
        QMutexLocker lock(&m_mutex);
        key = m_key;
    }
    std::string out;
    // The nonce argument is the library's form only: each sealing draws its own.
    if (!m_context || key.isEmpty() || !encrypt256(m_context, bytesOf(key), std::string(), bytesOf(data), out, true))
        return QByteArray();
    return arrayOf(out);
}

QByteArray encryFile::decrypt(const QByteArray &data) const
{
    QByteArray key;
    {
        QMutexLocker lock(&m_mutex);
        key = m_key;
    }
    if (!m_context)
        return QByteArray();
    std::string out;
    for (const QByteArray &candidate : {key, builtInKey()}) {
        if (!candidate.isEmpty() && decrypt256(m_context, bytesOf(candidate), bytesOf(data), out))
            return arrayOf(out);
    }
    return QByteArray();
}
