#include "zqitemdata.h"

zqitemdata::zqitemdata(int kind, const QString &name)
    : m_kind(kind)
    , m_name(name)
{
}

zqitemdata::zqitemdata(const zqitemdata &other)
    : m_kind(other.m_kind)
    , m_name(other.m_name)
    , m_roles(other.m_roles)
{
}

zqitemdata::~zqitemdata() { qDeleteAll(m_children); }

void zqitemdata::appendChild(zqitemdata *child)
{
    child->m_parent = this;
    m_children << child;
}

int zqitemdata::row() const { return m_parent ? int(m_parent->m_children.indexOf(const_cast<zqitemdata *>(this))) : 0; }

bool zqitemdata::matchFilter(const QRegExp &pattern, int) const { return m_name.contains(pattern); }

QVariant zqitemdata::roleData(int role) const { return m_roles.value(role); }
