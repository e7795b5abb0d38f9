#include "zqitemdata.h"

#include "zqtreenodehost.h"

namespace {
// The tree model's check roles and value roles, in the order of the node's slots.
constexpr int kCheckRoles[zqitemdata::kCheckRoleCount] = {359, 366, 369, 378, 385, 388, 372, 374, 398,
                                                          383, 395, 375, 377, 376, 412, 396, 399, 407};
constexpr int kValueRoles[zqitemdata::kValueRoleCount] = {361, 370, 371, 406, 362, 363, 365, 380, 390, 391, 405};

template <std::size_t N>
int slotOf(const int (&roles)[N], int role)
{
    for (std::size_t i = 0; i < N; ++i)
        if (roles[i] == role)
            return int(i);
    return -1;
}

// The latest installed host serves; an earlier one serves again when the later one goes.
QList<zqtreenodehost *> &installedHosts()
{
    static QList<zqtreenodehost *> hosts;
    return hosts;
}
} // namespace

void zqtreenodehost::install(zqtreenodehost *host)
{
    if (host && !installedHosts().contains(host))
        installedHosts().append(host);
}

void zqtreenodehost::uninstall(zqtreenodehost *host) { installedHosts().removeAll(host); }

zqtreenodehost *zqtreenodehost::current() { return installedHosts().isEmpty() ? nullptr : installedHosts().last(); }

zqitemdata::zqitemdata(QObject *parent)
    : QObject(parent)
{
}

zqitemdata::~zqitemdata()
{
    if (m_parentNode)
        m_parentNode->m_children.removeOne(this);
    // Children go first and explicitly, while this node's list still exists.
    const QList<zqitemdata *> children = m_children;
    m_children.clear();
    for (zqitemdata *child : children) {
        if (child->m_parentNode == this)
            child->m_parentNode = nullptr;
        if (child->parent() == this)
            delete child;
    }
}

void zqitemdata::adopt(zqitemdata *node)
{
    node->setParent(this);
    node->m_parentNode = this;
    connect(this, &zqitemdata::infoUpdated, node, &zqitemdata::updateInfo, Qt::UniqueConnection);
}

void zqitemdata::addChild(zqitemdata *node)
{
    if (!node)
        return;
    m_children.append(node);
    adopt(node);
}

void zqitemdata::setChildren(const QList<zqitemdata *> &nodes)
{
    m_children = nodes;
    for (zqitemdata *node : nodes)
        if (node)
            adopt(node);
}

void zqitemdata::insertChild(zqitemdata *node, int row)
{
    if (!node)
        return;
    m_children.insert(qBound(0, row, m_children.size()), node);
    adopt(node);
}

bool zqitemdata::removeChild(zqitemdata *node) { return m_children.removeOne(node); }

bool zqitemdata::takeAt(int row)
{
    if (row < 0 || row >= m_children.size())
        return false;
    m_children.removeAt(row);
    return true;
}

void zqitemdata::deleteAt(int row)
{
    if (row < 0 || row >= m_children.size())
        return;
    zqitemdata *node = m_children.takeAt(row);
    node->m_parentNode = nullptr;
    delete node;
}

QIcon zqitemdata::getIcon(int) { return QIcon(); }

QIcon zqitemdata::getRemoteIcon() { return QIcon(); }

QColor zqitemdata::getColor() const
{
    const zqtreenodehost *host = zqtreenodehost::current();
    return host ? host->textColor() : QColor();
}

void zqitemdata::setChildIndex(int row, const QModelIndex &index)
{
    if (zqitemdata *child = childAt(row))
        child->m_index = index;
}

int zqitemdata::checkSlot(int role) { return slotOf(kCheckRoles, role); }

int zqitemdata::valueSlot(int role) { return slotOf(kValueRoles, role); }

int zqitemdata::checkState(int role) const
{
    const int slot = checkSlot(role);
    return slot < 0 ? 0 : m_checks[slot];
}

bool zqitemdata::setCheckState(int role, int state)
{
    const int slot = checkSlot(role);
    if (slot < 0)
        return false;
    m_checks[slot] = quint16(state);
    return true;
}

int zqitemdata::selectionValue(int role) const
{
    const int slot = valueSlot(role);
    return slot < 0 ? 0 : m_values[slot];
}

bool zqitemdata::setSelectionValue(int role, int value)
{
    const int slot = valueSlot(role);
    if (slot < 0)
        return false;
    m_values[slot] = value;
    return true;
}

void zqitemdata::updateInfo()
{
    emit infoUpdated();
    if (zqtreenodehost *host = zqtreenodehost::current())
        host->nodeChanged(this);
}

void zqitemdata::updateMode(const QVector<int> &) { updateMode(); }

void zqitemdata::updateMode()
{
    if (zqtreenodehost *host = zqtreenodehost::current())
        host->nodeChanged(this);
}

zqitemdata *findNodeById(const QList<zqitemdata *> &nodes, quint64 id)
{
    for (zqitemdata *node : nodes)
        if (node && node->m_id == id)
            return node;
    return nullptr;
}
