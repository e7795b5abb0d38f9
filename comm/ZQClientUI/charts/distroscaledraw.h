#pragma once

#include "iwidgetbase.h"

#include <QColor>
#include <QStringList>
#include <qwt_scale_draw.h>

// An axis that names its integer positions by category, in the kit font at 12 px times the scale, without
// backbone or ticks.
class DistroScaleDraw : public QwtScaleDraw, public IWidgetBase
{
public:
    DistroScaleDraw(Qt::Orientation orientation, const QStringList &names, bool dark);

    void setLabelColor(const QColor &colour) { m_labelColour = colour; }
    QFont labelFont() const;
    double currentScale() const { return m_scale; }

    QwtText label(double value) const override;
    double extent(const QFont &font) const override;
    void setScale(double scale) override;

protected:
    void drawLabel(QPainter *painter, double value) const override;

private:
    QStringList m_names;
    bool m_dark;
    QColor m_labelColour;
    Qt::Orientation m_orientation;
    double m_scale = 1.0;
};
