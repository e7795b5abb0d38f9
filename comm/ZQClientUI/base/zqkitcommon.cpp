#include "zqkitcommon.h"

#include "colormanager.h"
#include "zqflowlayout.h"
#include "zqthemepath.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QWidget>
#include <QtMath>

#include <cstdarg>
#include <cstdio>
#include <vector>

QSize scaleSize(const QSize &size, double factor)
{
    return QSize(qRound(size.width() * factor), qRound(size.height() * factor));
}

IWidgetBase *kitWidgetBase(QObject *object)
{
    return object ? static_cast<IWidgetBase *>(object->qt_metacast("IWidgetBase")) : nullptr;
}

KitStyleSheetStats &kitStyleSheetStats()
{
    static KitStyleSheetStats stats;
    return stats;
}

void kitApplyStyleSheet(QWidget *widget, const QString &sheet)
{
    KitStyleSheetStats &stats = kitStyleSheetStats();
    ++stats.rebuilds;
    if (widget->styleSheet() == sheet)
        return;
    ++stats.applied;
    widget->setStyleSheet(sheet);
}

namespace {

void collectLayouts(QObject *parent, QList<QLayout *> &out)
{
    for (QObject *child : parent->children()) {
        if (auto *layout = qobject_cast<QLayout *>(child)) {
            out << layout;
            collectLayouts(layout, out);
        }
    }
}

void recordLayout(QLayout *layout, QMap<QLayout *, LayoutMetrics> &records)
{
    LayoutMetrics m;
    m.margins = layout->contentsMargins();
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        m.horizontalSpacing = grid->horizontalSpacing();
        m.verticalSpacing = grid->verticalSpacing();
    } else {
        m.spacing = layout->spacing();
    }
    records.insert(layout, m);
}

} // namespace

void kitScaleContainer(QWidget *widget, IWidgetBase *base, QMap<QLayout *, LayoutMetrics> &records, double s)
{
    if (!kitIsZero(base->baseHeight()))
        widget->setFixedHeight(int(base->baseHeight() * s));
    if (!kitIsZero(base->baseWidth()))
        widget->setFixedWidth(int(base->baseWidth() * s));
    const QList<QWidget *> children = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(s);
    }

    QList<QLayout *> layouts;
    collectLayouts(widget, layouts);
    for (QLayout *layout : qAsConst(layouts)) {
        if (!records.contains(layout))
            recordLayout(layout, records);
    }
    const QSet<QLayout *> alive(layouts.begin(), layouts.end());
    for (auto it = records.begin(); it != records.end();) {
        if (!alive.contains(it.key()))
            it = records.erase(it);
        else
            ++it;
    }
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        QLayout *layout = it.key();
        const LayoutMetrics &m = it.value();
        layout->setContentsMargins(qRound(m.margins.left() * s), qRound(m.margins.top() * s),
                                   qRound(m.margins.right() * s), qRound(m.margins.bottom() * s));
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            grid->setHorizontalSpacing(int(m.horizontalSpacing * s));
            grid->setVerticalSpacing(int(m.verticalSpacing * s));
        } else if (layout->inherits("zqFlowlayout")) {
            static_cast<zqFlowlayout *>(layout)->setScale(s);
        } else {
            layout->setSpacing(int(m.spacing * s));
        }
    }
}

void kitSetLayoutSpacing(QWidget *widget, QMap<QLayout *, LayoutMetrics> &records, int spacing, int verticalSpacing)
{
    QLayout *layout = widget->layout();
    if (!layout)
        return;
    LayoutMetrics m;
    if (records.contains(layout))
        m = records.value(layout);
    else
        m.margins = layout->contentsMargins();
    m.spacing = spacing;
    m.horizontalSpacing = spacing;
    m.verticalSpacing = verticalSpacing;
    records.insert(layout, m);
}

void kitPaintShadowRings(QWidget *widget, int rings, double s, double radius, bool fullRect)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setBrush(Qt::NoBrush);
    QColor color(150, 150, 150);
    for (int i = 0; i < rings; ++i) {
        color.setAlpha(int(qMax(0.0, 120 * s - 50 * s * std::sqrt(double(i)))));
        painter.setPen(color);
        const int offset = rings - i;
        const int w = fullRect ? widget->width() : widget->width() - 2 * rings + 2 * i;
        const int h = fullRect ? widget->height() : widget->height() - 2 * rings + 2 * i;
        painter.drawRoundedRect(QRectF(offset, offset, w, h), radius, radius, Qt::AbsoluteSize);
    }
}

void kitInitResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(zqthemes);
        Q_INIT_RESOURCE(zqfonts);
        return true;
    }();
    Q_UNUSED(done)
}

void kitLog(const char *format, ...)
{
    // The kit's lines pass the information switch of the message handler.
    std::vector<char> buffer(1024000);
    const QDateTime now = QDateTime::currentDateTime();
    int n = std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d %02d:%02d:%02d ", now.date().year(),
                          now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                          now.time().second());
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data() + n, buffer.size() - size_t(n), format, args);
    va_end(args);
    QString line = QString::fromLocal8Bit(buffer.data());
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1); // the message stream ends the line itself
    qInfo().noquote() << line;
}

KitSpinStyle kitDefaultSpinStyle()
{
    KitSpinStyle style;
    style.text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    style.background = ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND);
    style.border = ColorManager::getColorName(ColorManager::CN_INPUTWIDGET_BORDER);
    style.upImage = getSvgPath(QStringLiteral("playback/TimeUp"));
    style.downImage = getSvgPath(QStringLiteral("playback/TimeDown"));
    return style;
}

QString kitSpinStyleSheet(const QString &className, const KitSpinStyle &style, double s)
{
    const bool isDouble = className == QLatin1String("QDoubleSpinBox");
    const QString frame = isDouble ? QStringLiteral("%5{border: %1px solid   %2;border-radius: %3px;background-color: %4;}")
                                   : QStringLiteral("%5{border: %1px solid %2;border-radius: %3px;background-color: %4;}");
    QString sheet = frame.arg(style.borderWidth * s).arg(style.border).arg(style.borderRadius * s).arg(style.background, className);
    sheet += QStringLiteral("%1:enabled{color: %2;}").arg(className, style.text);
    if (className != QLatin1String("QTimeEdit"))
        sheet += QStringLiteral("%1:disabled{color:%2;}")
                     .arg(className, ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT_DISABLE));
    sheet += QStringLiteral("%1::up-button{image: url(%2);width: %3px;height: %4px;}")
                 .arg(className, style.upImage)
                 .arg(20 * s)
                 .arg(12 * s);
    sheet += QStringLiteral("%1::down-button{image: url(%2);width: %3px;height: %4px;}")
                 .arg(className, style.downImage)
                 .arg(20 * s)
                 .arg(12 * s);
    return sheet;
}

void kitAdjustSizeToContents(QWidget *widget)
{
    QLayout *layout = widget->layout();
    if (layout)
        layout->activate();
    QSize s = widget->sizeHint();
    if (widget->isWindow()) {
        const Qt::Orientations exp = layout ? layout->expandingDirections() : widget->sizePolicy().expandingDirections();
        if (layout && layout->hasHeightForWidth())
            s.setHeight(layout->totalHeightForWidth(s.width()));
        else if (!layout && widget->sizePolicy().hasHeightForWidth())
            s.setHeight(widget->heightForWidth(s.width()));
        if (exp & Qt::Horizontal)
            s.setWidth(qMax(s.width(), 200));
        if (exp & Qt::Vertical)
            s.setHeight(qMax(s.height(), 100));
    }
    if (!s.isValid()) {
        const QRect r = widget->childrenRect();
        if (!r.isNull())
            s = r.size() + QSize(2 * r.x(), 2 * r.y());
    }
    if (s.isValid())
        widget->resize(s);
}

void kitSetTableColumnWidths(QTableView *view, QList<int> &stored, const QList<int> &widths, bool applyNow,
                             double scale)
{
    if (!applyNow && widths != stored)
        stored = widths;
    if (!applyNow && !widths.contains(0))
        return;
    for (int i = 0; i < widths.size(); ++i) {
        if (widths.at(i) == 0)
            view->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    }
    view->horizontalHeader()->setStretchLastSection(false);
    if (applyNow) {
        for (int i = 0; i < widths.size(); ++i) {
            if (widths.at(i) != 0)
                view->setColumnWidth(i, int(widths.at(i) * scale));
        }
    }
}

void kitScaleTable(QTableView *view, IWidgetBase *base, double scale, double rowHeight, const QList<int> &columnWidths,
                   const QFont &baseFont)
{
    if (!kitIsZero(base->baseWidth()))
        view->setFixedWidth(int(base->baseWidth() * scale));
    if (!kitIsZero(base->baseHeight()))
        view->setFixedHeight(int(base->baseHeight() * scale));
    view->verticalHeader()->setDefaultSectionSize(int(scale * rowHeight));
    if (IWidgetBase *header = kitWidgetBase(view->horizontalHeader()))
        header->setScale(scale);
    for (int i = 0; i < columnWidths.size(); ++i) {
        if (columnWidths.at(i) != 0)
            view->setColumnWidth(i, int(columnWidths.at(i) * scale));
    }
    QFont f = baseFont;
    f.setPixelSize(int(baseFont.pixelSize() * scale));
    view->setFont(f);
    if (IWidgetBase *bar = kitWidgetBase(view->horizontalScrollBar()))
        bar->setScale(scale);
    if (IWidgetBase *bar = kitWidgetBase(view->verticalScrollBar()))
        bar->setScale(scale);
}
