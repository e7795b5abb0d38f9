#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// An RFC 5322 text message as it goes after DATA: CRLF lines, dot-stuffed, without the final ".".
struct ZQSmtpMessage
{
    QString sender;
    QStringList receivers;
    QString subject;
    QString body;
    QDateTime date = QDateTime::currentDateTime();

    // The body may go as 8-bit text only when the server offers 8BITMIME.
    bool needs8BitMime() const;
    QByteArray toData(bool server8BitMime) const;

    // An address that fits between angle brackets of a command and a header: no spaces, controls or brackets.
    static bool isPlainAddress(const QString &address);
    // A header value, encoded as RFC 2047 words and folded when it is not plain ASCII.
    static QByteArray encodeHeaderText(const QString &text, int nameLength);
};
