#include "zqtreeview.h"

#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqthemepath.h"
#include "zqtreedrag.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"

#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

namespace {
constexpr int kBorderCustomer = 83;
} // namespace

zqtreeview::zqtreeview(QWidget *parent)
    : zqclientbasetreeview(parent)
{
    setTextElideMode(Qt::ElideMiddle);
    header()->hide();
    if (zqClientConfig::instance()->isCustomer(kBorderCustomer))
        setStyleSheet(QStringLiteral("border:1px solid #828790;"));
    setMouseTracking(true);
}

void zqtreeview::setProxyModel(zqtreemodelproxy *proxy) { m_proxy = proxy; }

zqtreemodel *zqtreeview::treeModel() const
{
    if (m_proxy)
        return qobject_cast<zqtreemodel *>(m_proxy->sourceModel());
    return qobject_cast<zqtreemodel *>(model());
}

QModelIndex zqtreeview::toTree(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid())
        return QModelIndex();
    return m_proxy ? m_proxy->mapToSource(viewIndex) : viewIndex;
}

QMimeData *zqtreeview::dragDataAt(const QPoint &pressPos) const
{
    const QModelIndex pressed = indexAt(pressPos);
    if (!pressed.isValid())
        return nullptr;
    const bool top = !pressed.parent().isValid();
    const bool second = !top && !pressed.parent().parent().isValid();
    const bool allowed = top ? m_topLevelDrag : second ? m_secondLevelDrag : m_deeperLevelDrag;
    if (!allowed || top)
        return nullptr;
    zqtreemodel *tree = treeModel();
    const zqitemdata *node = tree ? tree->getItem(toTree(pressed)) : nullptr;
    // A second-level row is always dragged as a group.
    if (!node || (second && node->getType() == zqitemdata::ChannelNode))
        return nullptr;
    return zqtreedrag::mimeFor(node, QString::fromLatin1(zqtreedrag::kTreeFormat));
}

void zqtreeview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->pos();
    zqclientbasetreeview::mousePressEvent(event);
}

void zqtreeview::execDrag(QDrag *drag) { drag->exec(Qt::MoveAction); }

void zqtreeview::startDragFrom(const QPoint &pressPos)
{
    QMimeData *mime = dragDataAt(pressPos);
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(getPngPath(QStringLiteral("model/ch_online")))
                        .scaled(iconSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    execDrag(drag);
}

void zqtreeview::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        startDragFrom(m_pressPos);
    trackHover(event);
}

void zqtreeview::trackHover(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
    const QModelIndex viewIndex = indexAt(event->pos());
    zqtreemodel *tree = treeModel();
    if (!viewIndex.isValid() || !m_proxy || !tree)
        return;
    const QModelIndex mapped = toTree(viewIndex);
    tree->m_viewHoverIndex = QPersistentModelIndex();
    if (!mapped.isValid())
        return;
    if (viewport()->rect().contains(event->pos())) {
        event->accept();
        tree->m_viewHoverIndex = mapped;
        tree->m_hoverGroupState = -1;
        const auto *group = qobject_cast<const zqgroupdata *>(tree->getItem(mapped));
        if (group && group->getType() == zqitemdata::GroupNode && !group->isCloudGroup() && !group->isCustomGroup())
            tree->m_hoverGroupState = group->m_offline ? 1 : 0;
    }
    viewport()->update();
}

void zqtreeview::leaveEvent(QEvent *event)
{
    if (zqtreemodel *tree = treeModel())
        tree->m_viewHoverIndex = QPersistentModelIndex();
    viewport()->update();
    QWidget::leaveEvent(event);
}

void zqtreeview::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu of its own: the page under the view may offer one.
    QAbstractScrollArea::contextMenuEvent(event);
}

void zqtreeview::setBranchExpanded(bool expanded)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    setExpanded(current, expanded);
    for (int row = 0;; ++row) {
        const QModelIndex child = model()->index(row, 0, current);
        if (!child.isValid())
            break;
        setExpanded(child, expanded);
    }
}

void zqtreeview::expandGroup() { setBranchExpanded(true); }

void zqtreeview::collapseGroup() { setBranchExpanded(false); }

void zqtreeview::openEditRes(const QModelIndex &index)
{
    if (index.isValid() && !isPersistentEditorOpen(index))
        openPersistentEditor(index);
}

void zqtreeview::closeEditRes(const QModelIndex &)
{
    // The current row's editor, whichever index the signal carried.
    const QModelIndex current = currentIndex();
    if (current.isValid() && isPersistentEditorOpen(current))
        closePersistentEditor(current);
}

void zqtreeview::uncheckChannel(zqtreemodel *tree, zqchanneldata *channel, int role)
{
    // Through the model so that its selection list follows.
    if (tree->setData(tree->indexOfNode(channel), Qt::Unchecked, role))
        return;
    channel->setRoleState(role, Qt::Unchecked);
    tree->refreshNode(channel);
}

bool zqtreeview::holdsDeviceChannel(const QList<zqchanneldata *> &channels, const zqchanneldata *channel)
{
    return std::any_of(channels.begin(), channels.end(), [channel](const zqchanneldata *c) {
        return c->m_deviceId == channel->m_deviceId && c->m_channelNo == channel->m_channelNo;
    });
}

void zqtreeview::addChildChannels(QObject *receiver)
{
    zqtreemodel *tree = treeModel();
    if (!m_proxy || !tree)
        return;
    zqitemdata *target = tree->getItem(toTree(currentIndex()));
    if (!target || target->getType() == zqitemdata::ChannelNode)
        return;
    QList<zqchanneldata *> existing;
    for (zqitemdata *child : qAsConst(target->m_children))
        if (child->getType() == zqitemdata::ChannelNode)
            existing << static_cast<zqchanneldata *>(child);
    m_newChannels.clear();
    const QList<zqchanneldata *> sources = tree->getAllChannels(zqtreemodel::AnyChannel);
    qInfo() << "chNums = " << sources.size();
    for (zqchanneldata *source : sources) {
        if (source->roleState(kCopyCheckRole) != Qt::Checked)
            continue;
        if (!holdsDeviceChannel(existing, source)) {
            // Held by the view until the page that gets the database answer puts them into the tree.
            auto *copy = new zqchanneldata(this);
            copy->m_deviceId = source->m_deviceId;
            copy->m_channelNo = source->m_channelNo;
            copy->m_text3 = source->m_text3;
            copy->m_groupId = target->m_id;
            copy->m_text2 = target->getName();
            copy->setName(source->getName());
            m_newChannels << copy;
        }
        uncheckChannel(tree, source, kCopyCheckRole);
    }
    if (m_newChannels.isEmpty())
        return;
    zqgroupchtable().addChannels(m_newChannels, receiver);
    emit StartWaitForDialg();
}
