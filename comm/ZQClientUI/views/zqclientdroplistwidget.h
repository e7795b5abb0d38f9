#pragma once

#include "zqclientbaselistwidget.h"

class QDropEvent;
class QMimeData;

// A list whose current item is dragged to another widget as one big-endian 32-bit number, the item's
// Qt::UserRole value, under the format "attendance-drag".
class zqclientdroplistwidget : public zqclientbaselistwidget
{
public:
    explicit zqclientdroplistwidget(QWidget *parent = nullptr);

    static constexpr const char *kDragFormat = "attendance-drag";
    static QByteArray dragPayload(quint32 value);
    // The value a drop of this format carries: exactly four bytes, big-endian.
    static bool payloadValue(const QMimeData *mime, quint32 *value);
    // What a receiving page takes: only drops that started in this process (a widget of this program is
    // their source); a drop from another program is refused whatever it carries.
    static bool acceptDrop(const QDropEvent *event, quint32 *value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
