#include "zqclientdroplistwidget.h"

#include "zqthemepath.h"

#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

zqclientdroplistwidget::zqclientdroplistwidget(QWidget *parent)
    : zqclientbaselistwidget(parent)
{
    setDragEnabled(true);
    setAttribute(Qt::WA_MouseTracking);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QByteArray zqclientdroplistwidget::dragPayload(quint32 value)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << value;
    return payload;
}

bool zqclientdroplistwidget::payloadValue(const QMimeData *mime, quint32 *value)
{
    const QString format = QString::fromLatin1(kDragFormat);
    if (!mime || !mime->hasFormat(format))
        return false;
    const QByteArray payload = mime->data(format);
    if (payload.size() != int(sizeof(quint32)))
        return false;
    QDataStream stream(payload);
    stream.setByteOrder(QDataStream::BigEndian);
    quint32 v = 0;
    stream >> v;
    if (value)
        *value = v;
    return true;
}

bool zqclientdroplistwidget::acceptDrop(const QDropEvent *event, quint32 *value)
{
    return event && event->source() && payloadValue(event->mimeData(), value);
}

void zqclientdroplistwidget::mousePressEvent(QMouseEvent *event)
{
    QAbstractItemView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !currentItem())
        return;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kDragFormat), dragPayload(currentItem()->data(Qt::UserRole).toUInt()));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(getPngPath(QStringLiteral("model/ch_online"))).scaledToHeight(20, Qt::FastTransformation));
    drag->setHotSpot(QPoint(20, 13));
    drag->exec(Qt::MoveAction);
}
