#include "zqlfmultibarchart.h"

#include "zqlfcolumnsymbol.h"

#include <qwt_plot.h>

zqlfMultiBarChart::zqlfMultiBarChart(bool flag)
    : m_flag(flag)
{
}

void zqlfMultiBarChart::setBarColors(const QList<QColor> &colours)
{
    if (colours != m_colours)
        m_colours = colours;
}

void zqlfMultiBarChart::setSamples(const QVector<QVector<double>> &samples)
{
    if (samples != m_samples)
        m_samples = samples;
    QwtPlotMultiBarChart::setSamples(samples);
    updateBarLayout();
}

void zqlfMultiBarChart::updateBarLayout()
{
    const int n = m_samples.size();
    QwtPlot *owner = plot();
    const int width = owner ? owner->width() : 0;
    const int m = n > 0 ? (5 * width) / (21 * n + 5) : int(10 * m_scale);
    setMargin(m);
    setSpacing(m);
    if (owner) {
        owner->updateAxes();
        owner->updateCanvasMargins();
        owner->replot();
    }
}

QwtColumnSymbol *zqlfMultiBarChart::specialSymbol(int sampleIndex, int valueIndex) const
{
    const QColor colour = valueIndex >= 0 && valueIndex < m_colours.size() ? m_colours.at(valueIndex) : QColor(240, 240, 240, 255);
    // A sample the copy does not hold counts as 0 instead of reading past it.
    const QVector<double> values = m_samples.value(sampleIndex);
    const int value = valueIndex >= 0 && valueIndex < values.size() ? int(values.at(valueIndex)) : 0;
    auto *symbol = new zqlfColumnSymbol(0, value, colour, m_flag);
    symbol->setScale(m_scale);
    return symbol;
}

void zqlfMultiBarChart::setScale(double s)
{
    m_scale = s;
    updateBarLayout();
    for (int k = 0; k < m_samples.size(); ++k) {
        if (auto *symbol = dynamic_cast<zqlfColumnSymbol *>(const_cast<QwtColumnSymbol *>(this->symbol(k))))
            symbol->setScale(s);
    }
}
