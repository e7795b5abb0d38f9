#include "previewtreelist.h"

#include "zqtreeitem.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kItemRole = Qt::UserRole + 1;
}

previewtreelist::previewtreelist(QWidget *parent)
    : zqclientbasewidget(parent)
    , m_root(std::make_unique<zqtreeitem>(zqtreeitem::Folder))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    column->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        zqtreeitem *item = itemOf(row);
        if (item && item->kind() == zqtreeitem::View)
            emit openview(item);
    });
}

previewtreelist::~previewtreelist() = default;

bool previewtreelist::addoralter(zqtreeitem *item, int operation)
{
    if (!item)
        return false;
    if (operation == kAddView) {
        if (containsItem(item))
            return false;
        m_root->appendChild(item);
        auto *row = new QTreeWidgetItem(m_tree, QStringList(item->name()));
        row->setData(0, kItemRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(item)));
        return true;
    }
    if (!containsItem(item))
        return false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_tree->topLevelItem(i);
        if (itemOf(row) == item)
            row->setText(0, item->name());
    }
    return true;
}

bool previewtreelist::containsItem(const zqtreeitem *item) const
{
    return item && m_root->children().contains(const_cast<zqtreeitem *>(item));
}

int previewtreelist::viewCount() const { return m_root->children().size(); }

zqtreeitem *previewtreelist::itemOf(QTreeWidgetItem *row) const
{
    if (!row)
        return nullptr;
    // Resolved against the live children: a row never hands out a pointer the tree no longer holds.
    auto *item = reinterpret_cast<zqtreeitem *>(row->data(0, kItemRole).value<quintptr>());
    return containsItem(item) ? item : nullptr;
}
