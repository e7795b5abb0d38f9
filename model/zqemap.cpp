#include "zqemap.h"

zqEmap::zqEmap(const QString &name)
    : m_name(name)
{
}

zqEmap::~zqEmap() { qDeleteAll(m_children); }

void zqEmap::addChild(zqEmap *child)
{
    child->m_parent = this;
    m_children << child;
}

int zqEmap::row() const { return m_parent ? int(m_parent->m_children.indexOf(const_cast<zqEmap *>(this))) : 0; }

bool zqEmap::matchFilter(const QRegExp &pattern, int filterType) const
{
    return filterType == 0 && m_name.contains(pattern);
}
