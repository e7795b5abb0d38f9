#include "zqclientcheckheaderview.h"

#include "colormanager.h"
#include "zqthemepath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

zqclientcheckheaderview::zqclientcheckheaderview(int checkColumn, Qt::Orientation orientation, QWidget *parent)
    : ZQClientBaseHeaderView(orientation, parent)
    , m_checkColumn(checkColumn)
{
    setSortIndicatorShown(true);
    setSectionsClickable(true);
    setStretchLastSection(true);
    clearStateImages();
    setStateImage(Qt::Unchecked, getPngPath(QStringLiteral("playback/Checkbox_unselected")));
    setStateImage(Qt::PartiallyChecked, getPngPath(QStringLiteral("playback/Checkbox_partialselected")));
    setStateImage(Qt::Checked, getPngPath(QStringLiteral("playback/Checkbox_selected")));
}

zqclientcheckheaderview::~zqclientcheckheaderview() { clearStateImages(); }

void zqclientcheckheaderview::clearStateImages()
{
    qDeleteAll(m_renderers);
    qDeleteAll(m_pixmaps);
    m_renderers = {nullptr, nullptr, nullptr};
    m_pixmaps = {nullptr, nullptr, nullptr};
}

void zqclientcheckheaderview::setStateImage(int state, const QString &path)
{
    if (state < 0 || state > Qt::Checked)
        return;
    if (path.contains(QLatin1String(".svg"))) {
        delete m_renderers[state];
        m_renderers[state] = new QSvgRenderer(path);
    } else {
        delete m_pixmaps[state];
        m_pixmaps[state] = new QPixmap(path);
    }
}

QRect zqclientcheckheaderview::checkBoxRect(int i) const
{
    const double d = m_side;
    return QRect(int((sectionSize(i) - d) * 0.5 + sectionViewportPosition(i)), int((height() - d) * 0.5), int(d), int(d));
}

void zqclientcheckheaderview::setScale(double s)
{
    ZQClientBaseHeaderView::setScale(s);
    m_side = s * m_baseSide;
    updateSection(m_checkColumn);
}

void zqclientcheckheaderview::onCheckStateChangeToTable(Qt::CheckState state)
{
    m_state = state;
    updateSection(m_checkColumn);
}

void zqclientcheckheaderview::mouseReleaseEvent(QMouseEvent *event)
{
    if (visualIndexAt(event->pos().x()) == m_checkColumn && checkBoxRect(m_checkColumn).contains(event->pos())) {
        m_state = m_state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        updateSection(m_checkColumn);
        emit CheckStateChangeSig(m_state);
        return;
    }
    ZQClientBaseHeaderView::mouseReleaseEvent(event);
}

void zqclientcheckheaderview::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    if (logicalIndex == m_checkColumn) {
        QPen pen = painter->pen();
        pen.setColor(ColorManager::getColor(ColorManager::CN_TABLEVIEW_HEADER_BORDER));
        painter->setPen(pen);
        const QLine line(rect.topRight(), rect.bottomRight());
        painter->drawLines(&line, 1);
        const QRect box = checkBoxRect(logicalIndex);
        QSvgRenderer *renderer = m_renderers.value(m_state);
        QPixmap *pixmap = m_pixmaps.value(m_state);
        if (renderer && renderer->isValid()) {
            renderer->render(painter, box);
        } else if (pixmap && !pixmap->isNull()) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(box, *pixmap);
        }
    } else {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }
    painter->restore();
}
