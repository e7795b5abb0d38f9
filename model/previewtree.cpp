#include "previewtree.h"

#include "zqchanneldata.h"
#include "zqgroupdata.h"
#include "zqtreemodel.h"

#include <QSortFilterProxyModel>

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
