#pragma once

#include "iwidgetbase.h"

#include <QColor>
#include <QList>
#include <QVector>
#include <qwt_plot_multi_barchart.h>

// The grouped bar chart: each bar takes its colour from a list, and margin and spacing follow the width
// of the plot.
class zqlfMultiBarChart : public QwtPlotMultiBarChart, public IWidgetBase
{
public:
    explicit zqlfMultiBarChart(bool flag);

    void setBarColors(const QList<QColor> &colours);
    // Keeps the kit's copy and gives the same samples to the chart, so the two never disagree.
    void setSamples(const QVector<QVector<double>> &samples);
    const QVector<QVector<double>> &sampleCopy() const { return m_samples; }
    void updateBarLayout();
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;

protected:
    QwtColumnSymbol *specialSymbol(int sampleIndex, int valueIndex) const override;

private:
    QList<QColor> m_colours;
    QVector<QVector<double>> m_samples;
    bool m_flag;
    double m_scale = 1.0;
};
