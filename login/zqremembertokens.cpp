#include "zqremembertokens.h"

#include "zqclientconfig.h"

#include <QMap>
#include <QSettings>
#include <QStringList>

namespace {

QMap<qint64, QByteArray> readAll()
{
    QMap<qint64, QByteArray> tokens;
    const QString stored = readMainString(zqClientConfig::instance()->rememberedLogins);
    for (const QString &entry : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        bool ok = false;
        const qint64 id = entry.left(colon).toLongLong(&ok);
        const QByteArray token = QByteArray::fromBase64(entry.mid(colon + 1).toLatin1());
        if (colon > 0 && ok && !token.isEmpty())
            tokens.insert(id, token);
    }
    return tokens;
}

void writeAll(const QMap<qint64, QByteArray> &tokens)
{
    QStringList entries;
    for (auto it = tokens.cbegin(); it != tokens.cend(); ++it)
        entries << QStringLiteral("%1:%2").arg(it.key()).arg(QString::fromLatin1(it.value().toBase64()));
    if (QSettings *settings = getMainSettings()) {
        settings->setValue(zqClientConfig::instance()->rememberedLogins.key, entries.join(QLatin1Char(';')));
        settings->sync();
    }
}

} // namespace

QByteArray zqRememberTokens::token(qint64 userId) { return readAll().value(userId); }

void zqRememberTokens::setToken(qint64 userId, const QByteArray &token)
{
    QMap<qint64, QByteArray> tokens = readAll();
    tokens.insert(userId, token);
    writeAll(tokens);
}

void zqRememberTokens::clearToken(qint64 userId)
{
    QMap<qint64, QByteArray> tokens = readAll();
    if (tokens.remove(userId))
        writeAll(tokens);
}
