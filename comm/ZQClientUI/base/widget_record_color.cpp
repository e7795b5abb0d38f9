#include "widget_record_color.h"

#include <QPainter>

Widget_Record_color::Widget_Record_color(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBaseSize(16, 16);
}

void Widget_Record_color::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(QBrush(m_color, Qt::SolidPattern));
    const QRect r = rect();
    painter.drawRects(&r, 1);
}
