#include "zqflowlayout.h"

#include <QWidget>

zqFlowlayout::zqFlowlayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
    m_baseMargins = contentsMargins();
}

zqFlowlayout::zqFlowlayout(int margin, int hSpacing, int vSpacing)
    : m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
    m_baseMargins = contentsMargins();
}

zqFlowlayout::~zqFlowlayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void zqFlowlayout::addItem(QLayoutItem *item) { m_items.append(item); }
int zqFlowlayout::count() const { return m_items.size(); }
QLayoutItem *zqFlowlayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem *zqFlowlayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

void zqFlowlayout::setScale(double scale)
{
    m_scale = scale;
    setContentsMargins(qRound(m_baseMargins.left() * scale), qRound(m_baseMargins.top() * scale),
                       qRound(m_baseMargins.right() * scale), qRound(m_baseMargins.bottom() * scale));
}

int zqFlowlayout::horizontalSpacing() const
{
    return m_hSpace >= 0 ? int(m_hSpace * m_scale) : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int zqFlowlayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? int(m_vSpace * m_scale) : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

Qt::Orientations zqFlowlayout::expandingDirections() const { return {}; }
bool zqFlowlayout::hasHeightForWidth() const { return true; }
int zqFlowlayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), false); }

void zqFlowlayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

QSize zqFlowlayout::sizeHint() const { return minimumSize(); }

QSize zqFlowlayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    return size;
}

int zqFlowlayout::doLayout(const QRect &rect, bool place) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect effective = rect.adjusted(left, top, -right, -bottom);
    return m_rowMode ? doLayoutRows(effective, rect, place) : doLayoutImmediate(effective, rect, place);
}

int zqFlowlayout::doLayoutImmediate(const QRect &effective, const QRect &rect, bool place) const
{
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        const QWidget *wid = item->widget();
        int spaceX = horizontalSpacing();
        // Without a widget there is no style to ask; Qt's own default spacing then stands in.
        const QStyle *style = wid ? wid->style() : nullptr;
        if (spaceX == -1)
            spaceX = style ? style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal) : 6;
        int spaceY = verticalSpacing();
        if (spaceY == -1)
            spaceY = style ? style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical) : 6;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        if (nextX - spaceX > effective.right() && lineHeight > 0) {
            x = effective.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    return y + lineHeight - rect.y() + bottom;
}

int zqFlowlayout::doLayoutRows(const QRect &effective, const QRect &rect, bool place) const
{
    const int h = horizontalSpacing();
    const int v = verticalSpacing();
    int y = effective.y();
    bool placedRow = false;
    QList<QLayoutItem *> row;
    int sum = 0;
    auto placeRow = [&](const QList<QLayoutItem *> &items) {
        int x = effective.x();
        int rowHeight = 0;
        for (QLayoutItem *item : items) {
            const QSize hint = item->sizeHint();
            if (place)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + h;
            rowHeight = qMax(rowHeight, hint.height());
        }
        y += rowHeight + v;
        placedRow = true;
    };
    for (QLayoutItem *item : m_items) {
        const int w = item->sizeHint().width();
        sum += w;
        // A first item wider than the row stays alone on it instead of leaving an empty row above.
        if (sum + h * row.size() > effective.width() && !row.isEmpty()) {
            placeRow(row);
            row = {item};
            sum = w;
        } else {
            row << item;
        }
    }
    if (!row.isEmpty())
        placeRow(row);
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    return (placedRow ? y - v : y) + bottom - rect.y();
}

int zqFlowlayout::smartSpacing(QStyle::PixelMetric metric) const
{
    QObject *parentObject = parent();
    if (!parentObject)
        return -1;
    if (parentObject->isWidgetType()) {
        auto *pw = static_cast<QWidget *>(parentObject);
        return pw->style()->pixelMetric(metric, nullptr, pw);
    }
    return static_cast<QLayout *>(parentObject)->spacing();
}
