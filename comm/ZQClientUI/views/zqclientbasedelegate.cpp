#include "zqclientbasedelegate.h"

#include <QApplication>
#include <QStyle>

ZQClientBaseDelegate::ZQClientBaseDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ZQClientBaseDelegate::drawItemPanel(QPainter *painter, const QStyleOptionViewItem &option) const
{
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->proxy()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
}

QRect ZQClientBaseDelegate::getCenterRect(const QRect &r, int w, int h) const
{
    const int sw = int(w * m_scale);
    const int sh = int(h * m_scale);
    return QRect(r.left() + (r.width() - sw) / 2, r.top() + (r.height() - sh) / 2, sw, sh);
}
