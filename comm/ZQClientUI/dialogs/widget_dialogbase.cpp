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
    const std::string stored = storedPasswordText(bytes.toStdString());
    if (ok)
        *ok = !stored.empty();
    if (stored.empty() && !bytes.isEmpty())
        qWarning() << "Widget_DialogBase::encodePassword: the password is longer than" << kMaxPasswordBytes
                   << "bytes and cannot be stored";
    return QString::fromStdString(stored);
}

QString Widget_DialogBase::decodePassword(const QString &stored)
{
    return QString::fromStdString(passwordFromStoredText(stored.toUtf8().toStdString()));
}
