#include "zqsmtpmessage.h"

#include <QLocale>
#include <QUuid>

namespace {

// RFC 5322 limits a line to 998 bytes; RFC 2047 an encoded word to 75 characters.
constexpr int kMaxLineBytes = 998;
constexpr int kMaxWordChars = 75;
constexpr int kMaxEncodedLine = 76;
constexpr int kBase64LineChars = 76;

bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The body with CRLF line ends whatever the caller used.
QByteArray crlfLines(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s.toUtf8();
}

bool hasLongLine(const QByteArray &crlfText)
{
    int start = 0;
    while (start <= crlfText.size()) {
        int end = crlfText.indexOf("\r\n", start);
        if (end < 0)
            end = crlfText.size();
        if (end - start > kMaxLineBytes)
            return true;
        start = end + 2;
    }
    return false;
}

// A header value must not carry line breaks of its own, which would start a header of the caller's making.
QString oneLine(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return s;
}

QByteArray rfc5322Date(const QDateTime &date)
{
    const int offsetMinutes = date.offsetFromUtc() / 60;
    const int absMinutes = qAbs(offsetMinutes);
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() +
           (offsetMinutes < 0 ? " -" : " +") +
           QByteArray::number(absMinutes / 60 * 100 + absMinutes % 60).rightJustified(4, '0');
}

}  // namespace

bool ZQSmtpMessage::isPlainAddress(const QString &address)
{
    if (address.isEmpty() || !address.contains(QLatin1Char('@')))
        return false;
    for (QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char(','))
            return false;
    }
    return true;
}

QByteArray ZQSmtpMessage::encodeHeaderText(const QString &text, int nameLength)
{
    const QString line = oneLine(text);
    const QByteArray utf8 = line.toUtf8();
    if (isAscii(utf8) && nameLength + 2 + utf8.size() <= kMaxLineBytes)
        return utf8;
    // Words of whole characters, each within 75 characters once encoded, folded onto lines of their own.
    // A line holding encoded words stays within 76 characters, the first one together with the header name.
    const QByteArray prefix = "=?UTF-8?B?";
    auto bytesFitting = [&](int room) { return (qMin(room, kMaxWordChars) - prefix.size() - 2) / 4 * 3; };
    QByteArray out;
    QByteArray chunk;
    auto flush = [&]() {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += prefix + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < line.size(); ++i) {
        int n = 1;
        if (line.at(i).isHighSurrogate() && i + 1 < line.size())
            n = 2;
        const QByteArray one = line.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + one.size() > bytesFitting(out.isEmpty() ? kMaxEncodedLine - nameLength - 2
                                                                   : kMaxEncodedLine - 1))
            flush();
        chunk += one;
    }
    flush();
    return out;
}

bool ZQSmtpMessage::needs8BitMime() const
{
    const QByteArray text = crlfLines(body);
    return !isAscii(text) && !hasLongLine(text);
}

QByteArray ZQSmtpMessage::toData(bool server8BitMime) const
{
    QByteArray text = crlfLines(body);
    if (!text.endsWith("\r\n"))
        text += "\r\n";
    const bool ascii = isAscii(text);
    const bool longLine = hasLongLine(text);
    QByteArray transfer;
    QByteArray content;
    if (ascii && !longLine) {
        transfer = "7bit";
        content = text;
    } else if (!longLine && server8BitMime) {
        transfer = "8bit";
        content = text;
    } else {
        transfer = "base64";
        const QByteArray b64 = text.toBase64();
        for (int i = 0; i < b64.size(); i += kBase64LineChars)
            content += b64.mid(i, kBase64LineChars) + "\r\n";
    }

    const QString domain = sender.mid(sender.lastIndexOf(QLatin1Char('@')) + 1);
    QByteArray data;
    data += "Date: " + rfc5322Date(date) + "\r\n";
    data += "From: <" + sender.toUtf8() + ">\r\n";
    QByteArray to;
    for (const QString &r : receivers)
        to += (to.isEmpty() ? "" : ",\r\n ") + ("<" + r.toUtf8() + ">");
    data += "To: " + to + "\r\n";
    data += "Subject: " + encodeHeaderText(subject, 7) + "\r\n";
    data += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain.toUtf8() +
            ">\r\n";
    data += "MIME-Version: 1.0\r\n";
    data += "Content-Type: text/plain; charset=UTF-8\r\n";
    data += "Content-Transfer-Encoding: " + transfer + "\r\n";
    data += "\r\n";
    data += content;
    // A line that starts with "." gets another, so that the server never reads it as the end of the data.
    if (data.startsWith('.'))
        data.prepend('.');
    data.replace("\r\n.", "\r\n..");
    return data;
}
