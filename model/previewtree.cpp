#include "previewtree.h"

#include "zqchanneldata.h"
#include "zqgroupdata.h"
#include "zqthemepath.h"
#include "zqtreedrag.h"
#include "zqtreemodel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSortFilterProxyModel>

namespace {
const char *const kDragFormats[] = {"grouptree-drag", "hybridtree-drag", "ccscenetree-drag", "accesscontroltree-drag"};
constexpr int kDragIconHeight = 20;
const QPoint kDragHotSpot(20, 13);
} // namespace

PreviewTree::PreviewTree(int variant, bool flag, QWidget *parent)
    : zqclientbasetreeview(parent)
    , m_variant(variant)
    , m_flag(flag)
{
    connect(this, &QTreeView::clicked, this, &PreviewTree::onClicked);
}

void PreviewTree::setProxyModel(QSortFilterProxyModel *proxy) { m_proxy = proxy; }

void PreviewTree::onClicked(const QModelIndex &index)
{
    if (!m_proxy)
        return;
    auto *tree = qobject_cast<zqtreemodel *>(m_proxy->sourceModel());
    if (!tree)
        return;
    zqitemdata *node = tree->getItem(m_proxy->mapToSource(index));
    if (auto *channel = dynamic_cast<zqchanneldata *>(node))
        emit clickChannel(channel, m_variant);
    else if (auto *group = dynamic_cast<zqgroupdata *>(node))
        emit clickGroup(group, m_variant);
}

QString PreviewTree::dragFormat() const
{
    const int count = int(sizeof kDragFormats / sizeof kDragFormats[0]);
    return m_variant >= 0 && m_variant < count ? QString::fromLatin1(kDragFormats[m_variant]) : QString();
}

QMimeData *PreviewTree::dragDataAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    auto *tree = m_proxy ? qobject_cast<zqtreemodel *>(m_proxy->sourceModel()) : nullptr;
    if (!index.isValid() || !tree || dragFormat().isEmpty())
        return nullptr;
    const zqitemdata *node = tree->getItem(m_proxy->mapToSource(index));
    // The target detection and counting walls take channels only.
    if (!node || ((m_variant == 1 || m_variant == 2) && node->getType() != zqitemdata::ChannelNode))
        return nullptr;
    return zqtreedrag::mimeFor(node, dragFormat());
}

void PreviewTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->pos();
    zqclientbasetreeview::mousePressEvent(event);
}

void PreviewTree::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance()
        || !visualRect(indexAt(m_pressPos)).contains(event->pos())) {
        zqclientbasetreeview::mouseMoveEvent(event);
        return;
    }
    QMimeData *mime = dragDataAt(m_pressPos);
    if (!mime) {
        zqclientbasetreeview::mouseMoveEvent(event);
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(getPngPath(QStringLiteral("model/ch_online"))).scaledToHeight(kDragIconHeight));
    drag->setHotSpot(kDragHotSpot);
    execDrag(drag);
    setState(NoState);
}

void PreviewTree::execDrag(QDrag *drag) { drag->exec(Qt::MoveAction); }
