#include "zqclientqwtplot.h"

#include "distroscaledraw.h"
#include "zqlfmultibarchart.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

ZQClientQwtPlot::ZQClientQwtPlot(QWidget *parent)
    : QwtPlot(parent)
{
}

void ZQClientQwtPlot::setCanvasWidget(QWidget *canvas)
{
    if (QWidget *old = this->canvas()) {
        old->setAttribute(Qt::WA_MouseTracking, false);
        old->removeEventFilter(this);
    }
    setCanvas(canvas);
    if (canvas) {
        canvas->setAttribute(Qt::WA_MouseTracking, true);
        canvas->installEventFilter(this);
    }
}

QRectF ZQClientQwtPlot::barRect(const QwtPlot *plot, const QwtPlotMultiBarChart *chart, int i, int j, double canvasWidth)
{
    const int n = int(chart->dataSize());
    const QVector<double> values = chart->sample(i).set;
    const int c = values.size();
    if (c == 0 || n == 0)
        return QRectF();
    const double H = chart->layoutHint(), S = chart->spacing(), M = chart->margin(), W = canvasWidth;
    double w = 0, g = 0, L = 0;
    if (chart->layoutPolicy() == QwtPlotAbstractBarChart::FixedSampleSize) {
        const int ticks = plot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick).size();
        const int k = qMax(n, ticks);
        w = H;
        g = k >= 2 ? (W - k * H) / (k - 1) : 0;
    } else {
        w = qMax((W - 2 * M - qMax(n - 1, 0) * S) / n, c * H);
        g = S;
        L = M;
    }
    const double t = w / c;
    const double x = L + i * (w + g) + j * t;
    const QwtScaleMap map = plot->canvasMap(QwtPlot::yLeft);
    const double y0 = map.transform(0), y1 = map.transform(values.at(j));
    return QRectF(x, qMin(y0, y1), t, qAbs(y1 - y0));
}

bool ZQClientQwtPlot::barAt(const QPoint &p, double *value) const
{
    const QWidget *area = canvas();
    if (!area)
        return false;
    const double W = area->contentsRect().width();
    for (const QwtPlotItem *item : itemList()) {
        if (item->rtti() != QwtPlotItem::Rtti_PlotMultiBarChart)
            continue;
        const auto *chart = static_cast<const QwtPlotMultiBarChart *>(item);
        for (int i = 0; i < int(chart->dataSize()); ++i) {
            const QVector<double> values = chart->sample(i).set;
            for (int j = 0; j < values.size(); ++j) {
                if (barRect(this, chart, i, j, W).contains(p)) {
                    if (value)
                        *value = values.at(j);
                    return true;
                }
            }
        }
    }
    return false;
}

void ZQClientQwtPlot::showValueAt(const QPoint &globalPos)
{
    QWidget *area = canvas();
    if (!area)
        return;
    double value = 0;
    if (barAt(area->mapFromGlobal(globalPos), &value))
        QToolTip::showText(globalPos, QString::number(value, 'g', 6), area);
    else
        QToolTip::hideText();
}

bool ZQClientQwtPlot::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        showValueAt(static_cast<QMouseEvent *>(event)->globalPos());
        return true;
    }
    // Qwt keeps the canvas margins right on canvas resizes.
    return QwtPlot::eventFilter(watched, event);
}

void ZQClientQwtPlot::setScale(double s)
{
    m_scale = s;
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        if (auto *draw = dynamic_cast<DistroScaleDraw *>(axisScaleDraw(axis)))
            draw->setScale(s);
    }
    for (QwtPlotItem *item : itemList()) {
        if (auto *chart = dynamic_cast<zqlfMultiBarChart *>(item)) {
            chart->setScale(s);
            break;
        }
    }
    updateAxes();
    updateCanvasMargins();
    replot();
}

void ZQClientQwtPlot::resizeEvent(QResizeEvent *event)
{
    QwtPlot::resizeEvent(event);
    for (QwtPlotItem *item : itemList()) {
        if (auto *chart = dynamic_cast<zqlfMultiBarChart *>(item))
            chart->updateBarLayout();
    }
}
