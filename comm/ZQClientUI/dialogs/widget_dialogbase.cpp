#include "widget_dialogbase.h"

#include "zqcrypto.h"

#include <QPainter>
#include <QStyleOption>

Widget_DialogBase::Widget_DialogBase(QWidget *parent)
    : zqclientbasewidget(parent)
{
}

Widget_DialogBase::Widget_DialogBase(void *context, QWidget *parent)
    : zqclientbasewidget(parent)
    , m_context(context)
{
}

void Widget_DialogBase::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    zqclientbasewidget::paintEvent(event);
}

QString Widget_DialogBase::encodePassword(const QString &password, bool *ok)
{
    const QByteArray bytes = password.toUtf8();
    if (bytes.isEmpty() || bytes.size() > kMaxPasswordBytes) {
        if (ok)
            *ok = false;
        if (!bytes.isEmpty())
            qWarning() << "Widget_DialogBase::encodePassword: the password is longer than" << kMaxPasswordBytes
                       << "bytes and cannot be stored";
        return QString();
    }
    unsigned char buffer[kMaxPasswordBytes] = {};
    memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    aes128EncryptBuffer(buffer, kMaxPasswordBytes);
    char text[4 * ((kMaxPasswordBytes + 2) / 3) + 1] = {};
    base64EncodeBuffer(text, buffer, kMaxPasswordBytes);
    if (ok)
        *ok = true;
    return QString::fromLatin1(text);
}

QString Widget_DialogBase::decodePassword(const QString &stored)
{
    const QByteArray text = stored.toUtf8();
    if (text.isEmpty() || text.size() > 2 * kMaxPasswordBytes)
        return QString();
    // Base64 of 64 bytes of text decodes to at most 48 bytes; the buffer leaves room for that.
    unsigned char buffer[2 * kMaxPasswordBytes] = {};
    const int n = base64DecodeBuffer(buffer, text.constData());
    if (n < 0)
        return QString();
    aes128DecryptBuffer(buffer, kMaxPasswordBytes);
    buffer[kMaxPasswordBytes] = 0;
    return QString::fromUtf8(reinterpret_cast<const char *>(buffer));
}
