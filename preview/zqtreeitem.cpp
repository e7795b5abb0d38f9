#include "zqtreeitem.h"

namespace {
// GUI thread only, like the trees.
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

zqtreeitem::zqtreeitem(int kind, zqtreeitem *parent)
    : m_kind(kind)
    , m_serial(nextSerial())
{
    if (parent)
        parent->appendChild(this);
}

zqtreeitem::~zqtreeitem()
{
    if (m_parent)
        m_parent->m_children.removeAll(this);
    const QList<zqtreeitem *> children = m_children;
    m_children.clear();
    for (zqtreeitem *child : children) {
        child->m_parent = nullptr;
        delete child;
    }
}

void zqtreeitem::appendChild(zqtreeitem *child)
{
    if (!child || child == this)
        return;
    if (child->m_parent)
        child->m_parent->takeChild(child);
    child->m_parent = this;
    m_children.append(child);
}

void zqtreeitem::takeChild(zqtreeitem *child)
{
    if (m_children.removeAll(child) > 0)
        child->m_parent = nullptr;
}
