#pragma once

#include "zqclientbaselistwidget.h"

// A list whose current item is dragged to another widget as one big-endian 32-bit number, the item's
// Qt::UserRole value, under the format "attendance-drag".
class zqclientdroplistwidget : public zqclientbaselistwidget
{
public:
    explicit zqclientdroplistwidget(QWidget *parent = nullptr);

    static constexpr const char *kDragFormat = "attendance-drag";
    static QByteArray dragPayload(quint32 value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
