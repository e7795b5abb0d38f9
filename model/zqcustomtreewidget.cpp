#include "zqcustomtreewidget.h"

#include "colormanager.h"
#include "previewtree.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclienticonlineedit.h"
#include "zqemaptreemodel.h"
#include "zqemaptreeproxy.h"
#include "zqemaptreeview.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqpreviewmodeldelege.h"
#include "zqthemepath.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"

#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

struct TreeServices
{
    QPointer<zqtreemodel> tree;
    QPointer<zqemaptreemodel> maps;
    std::function<DeviceIteminfo *(qint64)> lookup;
};

TreeServices &services()
{
    static TreeServices s;
    return s;
}

// The filter type whose trees follow the tree model's request to expand.
constexpr int kPreviewFilterType = 14;

struct PreviewKind
{
    int kind;
    int variant;
    bool flag;
    int iconRole;
};
const PreviewKind kPreviewKinds[] = {{0, 0, true, 360}, {7, 3, false, 410}, {8, 1, false, 409}, {9, 2, false, 408}};
constexpr int kMapIconRole = 368;

} // namespace

void zqcustomtreewidget::setTreeModel(zqtreemodel *model) { services().tree = model; }
zqtreemodel *zqcustomtreewidget::treeModel() { return services().tree; }
void zqcustomtreewidget::setEmapTreeModel(zqemaptreemodel *model) { services().maps = model; }
void zqcustomtreewidget::setDeviceLookup(std::function<DeviceIteminfo *(qint64)> lookup) { services().lookup = std::move(lookup); }

zqcustomtreewidget::zqcustomtreewidget(int filterType, int treeKind, QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_DEVICE_TREE_BG));
    m_search = new zqclienticonlineedit;
    m_search->setPlaceholderText(getLangText(kSearchText));
    m_search->setIcon(getPngPath(QStringLiteral("preview/Zoom")));
    m_proxy = new zqtreemodelproxy(1);
    m_proxy->setParent(this);
    m_proxy->setFilterType(filterType);
    zqtreemodel *tree = services().tree;
    if (tree)
        m_proxy->setSourceModel(tree);
    m_proxy->setDynamicSortFilter(true);

    const PreviewKind *preview = nullptr;
    for (const PreviewKind &p : kPreviewKinds) {
        if (p.kind == treeKind)
            preview = &p;
    }
    if (preview) {
        m_search->installEventFilter(this);
        auto *view = new PreviewTree(preview->variant, preview->flag, this);
        connect(view, &PreviewTree::clickGroup, this, &zqcustomtreewidget::clickGroup);
        connect(view, &PreviewTree::clickChannel, this, &zqcustomtreewidget::clickChannel);
        if (filterType == kPreviewFilterType && tree)
            connect(tree, &zqtreemodel::SendExpandPreviewSig, view, &QTreeView::expandAll, Qt::UniqueConnection);
        view->setModel(m_proxy);
        view->setProxyModel(m_proxy);
        view->setItemDelegate(new zqPreviewModelDelege(preview->flag, preview->iconRole, view));
        m_proxy->setDecorationRole(preview->iconRole);
        m_proxy->update();
        m_view = view;
    } else if (treeKind == 1) {
        auto *view = new zqEmapTreeView(this);
        view->setModel(m_proxy);
        view->setProxyModel(m_proxy, 1);
        view->setItemDelegate(new QStyledItemDelegate(view));
        m_proxy->setDecorationRole(kMapIconRole);
        m_proxy->update();
        m_view = view;
    } else if (treeKind == 2) {
        auto *view = new zqEmapTreeView(this);
        view->setDragEnabled(false);
        m_mapProxy = new zqemaptreeproxy(this);
        if (services().maps)
            m_mapProxy->setSourceModel(services().maps);
        m_mapProxy->setFilterType(0);
        view->setModel(m_mapProxy);
        view->setProxyModel(m_mapProxy, 0);
        view->setItemDelegate(new QStyledItemDelegate(view));
        m_view = view;
    }

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->setSpacing(0);
    searchRow->addWidget(m_search);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    column->addLayout(searchRow);
    if (m_view)
        column->addWidget(m_view);
    else
        column->addStretch();
    connect(m_search, &QLineEdit::textChanged, this, [this] { SearchFilter(true); });
    // This customer's trees start fully expanded.
    const zqClientConfig *config = zqClientConfig::instance();
    if (m_view)
        SearchFilter(config && config->isCustomer(CUSTOMER_DOVREL));
}

void zqcustomtreewidget::setSearchVisible(bool visible) { m_search->setVisible(visible); }

void zqcustomtreewidget::SearchFilter(bool bexpand)
{
    const QRegExp pattern(m_search->text(), Qt::CaseInsensitive, QRegExp::FixedString);
    if (m_mapProxy) {
        m_mapProxy->setSearchRegExp(pattern);
        m_mapProxy->update();
    } else {
        m_proxy->setSearchRegExp(pattern);
        m_proxy->update();
    }
    if (bexpand) {
        if (auto *tree = qobject_cast<QTreeView *>(m_view))
            tree->expandAll();
    }
}

void zqcustomtreewidget::RefreshView(const QModelIndex &index)
{
    if (!m_view)
        return;
    if (!index.isValid()) {
        m_view->clearSelection();
        return;
    }
    const QModelIndex mapped = m_proxy->mapFromSource(index);
    m_view->setCurrentIndex(mapped);
    m_view->scrollTo(mapped, QAbstractItemView::EnsureVisible);
}

DeviceIteminfo *zqcustomtreewidget::getCurrentDevice() const
{
    if (!m_view || !m_view->currentIndex().isValid())
        return nullptr;
    auto *tree = qobject_cast<zqtreemodel *>(m_proxy->sourceModel());
    const QModelIndex source = m_proxy->mapToSource(m_view->currentIndex());
    if (!tree || !source.isValid())
        return nullptr;
    switch (tree->getItemType(source)) {
    case zqitemdata::GroupNode: {
        const auto *group = dynamic_cast<const zqgroupdata *>(tree->getItem(source));
        return group ? group->getDevice() : nullptr;
    }
    case zqitemdata::ChannelNode: {
        const auto *channel = dynamic_cast<const zqchanneldata *>(tree->getItem(source));
        return channel ? channel->getDevItem() : nullptr;
    }
    default:
        return nullptr;
    }
}

bool zqcustomtreewidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::WindowActivate)
        m_search->style()->polish(m_search);
    return false;
}
