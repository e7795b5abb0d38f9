#include "zqemaptreeview.h"

#include <QSortFilterProxyModel>

zqEmapTreeView::zqEmapTreeView(QWidget *parent)
    : zqclientbasetreeview(parent)
{
}

void zqEmapTreeView::setDragEnabled(bool enabled)
{
    m_dragEnabled = enabled;
    QTreeView::setDragEnabled(enabled);
    if (!enabled)
        setDragDropMode(QAbstractItemView::NoDragDrop);
}

void zqEmapTreeView::setProxyModel(QSortFilterProxyModel *proxy, int mode)
{
    m_proxy = proxy;
    m_mode = mode;
    disconnect(m_activation);
    m_activation = connect(this, mode == 1 ? &QAbstractItemView::doubleClicked : &QAbstractItemView::clicked, this,
                           &zqEmapTreeView::activate);
}

void zqEmapTreeView::activate(const QModelIndex &index)
{
    if (m_proxy)
        emit mapActivated(m_proxy->mapToSource(index));
}
