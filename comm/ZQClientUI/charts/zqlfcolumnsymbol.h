#pragma once

#include "iwidgetbase.h"

#include <QColor>
#include <qwt_column_symbol.h>

// A bar: a plain filled box in one colour, without outline.
class zqlfColumnSymbol : public QwtColumnSymbol, public IWidgetBase
{
public:
    zqlfColumnSymbol(int unused, int value, const QColor &colour, bool flag);

    int value() const { return m_value; }
    QColor colour() const { return m_colour; }
    double currentScale() const { return m_scale; }

    void draw(QPainter *painter, const QwtColumnRect &rect) const override;
    void setScale(double scale) override { m_scale = scale; }

private:
    QColor m_colour;
    int m_value;
    bool m_flag;
    double m_scale = 1.0;
};
