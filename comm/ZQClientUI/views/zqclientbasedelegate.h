#pragma once

#include "iwidgetbase.h"

#include <QStyledItemDelegate>

// Base of every item delegate: knows the window's scale and paints the cell background through the style.
class ZQClientBaseDelegate : public QStyledItemDelegate, public IWidgetBase
{
    Q_OBJECT
public:
    explicit ZQClientBaseDelegate(QObject *parent = nullptr);

    void setScale(double scale) override { m_scale = scale; }
    double scale() const { return m_scale; }
    void drawItemPanel(QPainter *painter, const QStyleOptionViewItem &option) const;
    // An icon of w x h (96-dpi) centred in the cell at the current scale.
    QRect getCenterRect(const QRect &cell, int w, int h) const;

protected:
    double m_scale = 1.0;
};
