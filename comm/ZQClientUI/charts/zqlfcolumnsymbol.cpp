#include "zqlfcolumnsymbol.h"

#include <QPainter>
#include <QPalette>

zqlfColumnSymbol::zqlfColumnSymbol(int, int value, const QColor &colour, bool flag)
    : QwtColumnSymbol(QwtColumnSymbol::Box)
    , m_colour(colour)
    , m_value(value)
    , m_flag(flag)
{
    setLineWidth(0);
    setFrameStyle(QwtColumnSymbol::Plain);
    setPalette(QPalette(colour));
    setStyle(QwtColumnSymbol::Box);
}

void zqlfColumnSymbol::draw(QPainter *painter, const QwtColumnRect &rect) const
{
    painter->save();
    drawBox(painter, rect);
    painter->restore();
}
