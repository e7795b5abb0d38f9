#pragma once

// Helpers shared by the kit's sources; not part of the kit's public interface.
#include "iwidgetbase.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

class QFont;
class QLayout;
class QString;
class QTableView;
class QWidget;

// A scale or base size whose magnitude is at most this counts as 0.
constexpr double kKitZero = 1e-12;
inline bool kitIsZero(double v) { return qAbs(v) <= kKitZero; }
// qFuzzyCompare in the form the kit states it: |a - b| x 10^12 <= min(|a|, |b|).
inline bool kitSameScale(double a, double b) { return qAbs(a - b) * 1000000000000. <= qMin(qAbs(a), qAbs(b)); }

// Every kit style-sheet rebuild ends here; an unchanged sheet is not set again, since Qt re-polishes the
// widget and its children on every call.
void kitApplyStyleSheet(QWidget *widget, const QString &sheet);

// Counters of the rebuilds above, for the benchmark.
struct KitStyleSheetStats
{
    quint64 rebuilds = 0; // sheets built
    quint64 applied = 0;  // sheets that differed and were set
};
KitStyleSheetStats &kitStyleSheetStats();

// The scaling body shared by the container bases: base sizes, direct kit children, layout records.
void kitScaleContainer(QWidget *widget, IWidgetBase *base, QMap<QLayout *, LayoutMetrics> &records, double scale);
// Records (or re-records) the base spacing of the widget's own layout.
void kitSetLayoutSpacing(QWidget *widget, QMap<QLayout *, LayoutMetrics> &records, int spacing, int verticalSpacing);

// Soft shadow rings drawn by the container bases and dialogs.
void kitPaintShadowRings(QWidget *widget, int rings, double scale, double radius, bool fullRect);

// Column widths of the kit's tables: 0 stretches a column, the others are base widths, kept in stored and
// applied at the given scale now or at the next scale.
void kitSetTableColumnWidths(QTableView *view, QList<int> &stored, const QList<int> &widths, bool applyNow,
                             double scale);
// The scaling shared by the kit's tables: fixed size, row height, header, column widths, font, scroll bars.
void kitScaleTable(QTableView *view, IWidgetBase *base, double scale, double rowHeight, const QList<int> &columnWidths,
                   const QFont &baseFont);

// QWidget::adjustSize without its limit of two thirds of the screen.
void kitAdjustSizeToContents(QWidget *widget);

// The kit's compiled-in pictures, colours and font list are registered before first use.
void kitInitResources();

// One log line of the kit: time stamp and message, passed on as an information message.
void kitLog(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

// Colours and metrics shared by the kit's spin boxes and time edit.
struct KitSpinStyle
{
    QString text;
    QString background;
    QString border;
    QString upImage;
    QString downImage;
    double borderRadius = 2;
    double borderWidth = 1;
};
KitSpinStyle kitDefaultSpinStyle();
// The style sheet of a spin box class ("QSpinBox", "QDoubleSpinBox", "QTimeEdit") at a scale.
QString kitSpinStyleSheet(const QString &className, const KitSpinStyle &style, double scale);
