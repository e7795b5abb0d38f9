#pragma once

#include "iwidgetbase.h"

#include <qwt_plot.h>

class QwtPlotMultiBarChart;

// The kit's chart widget: passes the scale to its category axes and its bar chart, and shows the value of
// the bar under the pointer as a tool tip.
class ZQClientQwtPlot : public QwtPlot, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit ZQClientQwtPlot(QWidget *parent = nullptr);

    void setCanvasWidget(QWidget *canvas);
    double currentScale() const { return m_scale; }
    // The bar of a chart at a point of the canvas: its value; false when no bar is there.
    bool barAt(const QPoint &canvasPos, double *value) const;
    static QRectF barRect(const QwtPlot *plot, const QwtPlotMultiBarChart *chart, int category, int index, double canvasWidth);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void setScale(double scale) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showValueAt(const QPoint &globalPos);

    double m_scale = 1.0;
};
