#include "previewtreelist.h"

#include "zqtreeitem.h"

#include <QMimeData>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

constexpr int kItemRole = Qt::UserRole + 1;

// GUI thread only.
QList<previewtreelist *> &liveTrees()
{
    static QList<previewtreelist *> trees;
    return trees;
}

// The tree widget of the views: its rows drag the view's serial, never a pointer.
class ViewTreeWidget : public QTreeWidget
{
public:
    ViewTreeWidget(previewtreelist *owner)
        : QTreeWidget(owner)
        , m_owner(owner)
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    QStringList mimeTypes() const override { return {QString::fromLatin1(previewtreelist::kDragFormat)}; }

    QMimeData *mimeData(const QList<QTreeWidgetItem *> rows) const override
    {
        zqtreeitem *item = rows.isEmpty() ? nullptr : m_owner->itemOfRow(rows.first());
        if (!item)
            return nullptr;
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(previewtreelist::kDragFormat), previewtreelist::dragPayload(item));
        return data;
    }

private:
    previewtreelist *m_owner;
};

} // namespace

const char *const previewtreelist::kDragFormat = "viewtree-drag";

previewtreelist::previewtreelist(QWidget *parent)
    : zqclientbasewidget(parent)
    , m_root(std::make_unique<zqtreeitem>(zqtreeitem::Folder))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    liveTrees().append(this);
    m_tree = new ViewTreeWidget(this);
    m_tree->setHeaderHidden(true);
    column->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        zqtreeitem *item = itemOf(row);
        if (item && item->kind() == zqtreeitem::View)
            emit openview(item);
    });
}

previewtreelist::~previewtreelist() { liveTrees().removeAll(this); }

QByteArray previewtreelist::dragPayload(const zqtreeitem *item)
{
    QByteArray payload(int(sizeof(quint64)), '\0');
    qToLittleEndian<quint64>(item ? item->serial() : 0, payload.data());
    return payload;
}

zqtreeitem *previewtreelist::resolveDrag(const QByteArray &payload)
{
    if (payload.size() != int(sizeof(quint64)))
        return nullptr;
    const quint64 serial = qFromLittleEndian<quint64>(payload.constData());
    for (previewtreelist *tree : qAsConst(liveTrees())) {
        for (zqtreeitem *item : tree->m_root->children()) {
            if (item->serial() == serial && item->kind() == zqtreeitem::View)
                return item;
        }
    }
    return nullptr;
}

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
