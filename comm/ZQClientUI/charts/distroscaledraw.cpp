#include "distroscaledraw.h"

#include "ifontconfig.h"

#include <QPainter>
#include <qwt_scale_div.h>
#include <qwt_text.h>
#include <QtMath>

DistroScaleDraw::DistroScaleDraw(Qt::Orientation orientation, const QStringList &names, bool dark)
    : m_names(names)
    , m_dark(dark)
    , m_orientation(orientation)
{
    setTickLength(QwtScaleDiv::MinorTick, 0);
    setTickLength(QwtScaleDiv::MediumTick, 0);
    setTickLength(QwtScaleDiv::MajorTick, 0);
    enableComponent(QwtAbstractScaleDraw::Backbone, false);
    setLabelAlignment(orientation == Qt::Vertical ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignHCenter);
    setLabelRotation(0);
}

QFont DistroScaleDraw::labelFont() const
{
    QFont font = IFontConfig::getInstance()->getDefaultFont();
    font.setPixelSize(int(12 * m_scale));
    return font;
}

QwtText DistroScaleDraw::label(double value) const
{
    QString text = QString::number(value, 'g', 6);
    const int i = int(std::floor(value + 0.5));
    if (i >= 0 && i < m_names.size())
        text = m_names.at(i);
    QwtText result(text);
    QColor colour = m_labelColour;
    if (!colour.isValid())
        colour = m_dark ? QColor(Qt::black) : QColor(255, 255, 255, 255);
    result.setColor(colour);
    result.setFont(labelFont());
    return result;
}

double DistroScaleDraw::extent(const QFont &) const
{
    double d = 0;
    if (hasComponent(QwtAbstractScaleDraw::Labels)) {
        const QFont font = labelFont();
        for (double v : scaleDiv().ticks(QwtScaleDiv::MajorTick)) {
            if (!scaleDiv().contains(v))
                continue;
            const QSizeF size = label(v).textSize(font);
            d = qMax(d, m_orientation == Qt::Vertical ? size.width() : size.height());
        }
        if (d > 0 && spacing() > 0)
            d += spacing();
    }
    return qMax(d, minimumExtent());
}

void DistroScaleDraw::drawLabel(QPainter *painter, double value) const
{
    const QFont font = labelFont();
    QwtText lbl = tickLabel(font, value);
    if (lbl.isEmpty())
        return;
    painter->save();
    painter->setFont(font);
    lbl.setFont(font);
    const QSizeF size = lbl.textSize(font);
    const QTransform transform = labelTransformation(labelPosition(value), size);
    painter->setWorldTransform(transform, true);
    lbl.draw(painter, QRect(QPoint(0, 0), size.toSize()));
    painter->restore();
}

void DistroScaleDraw::setScale(double s)
{
    m_scale = s;
    if (m_orientation == Qt::Horizontal)
        setSpacing(4 * s);
    invalidateCache(); // the labels' font follows the scale
}
