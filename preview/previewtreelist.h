#pragma once

#include "zqclientbasewidget.h"

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class zqtreeitem;

// The saved views tree of the live view page: a double click on a view asks the page to open it.
class previewtreelist : public zqclientbasewidget
{
    Q_OBJECT
public:
    // The operation of addoralter that stores a new view.
    static constexpr int kAddView = 2;

    explicit previewtreelist(QWidget *parent = nullptr);
    ~previewtreelist() override;

    // Stores a new view (kAddView) or renames a stored one; the tree takes the item. False for anything else.
    bool addoralter(zqtreeitem *item, int operation);
    // The item is still one of the tree's views (an item pointer kept across a deletion is not).
    bool containsItem(const zqtreeitem *item) const;
    int viewCount() const;
    QTreeWidget *treeWidget() const { return m_tree; }
    // The view item of a row, or null.
    zqtreeitem *itemOfRow(QTreeWidgetItem *row) const { return itemOf(row); }

    // The drag format of a view dragged onto the wall, and its payload: the item's serial, 8 bytes.
    static const char *const kDragFormat;
    static QByteArray dragPayload(const zqtreeitem *item);
    // The view a payload names in any live views tree, or null.
    static zqtreeitem *resolveDrag(const QByteArray &payload);

signals:
    void openview(zqtreeitem *item);

private:
    zqtreeitem *itemOf(QTreeWidgetItem *row) const;

    QTreeWidget *m_tree = nullptr;
    std::unique_ptr<zqtreeitem> m_root;
};
