#include "zqitemdata.h"

zqitemdata::zqitemdata(int kind, const QString &name)
    : m_kind(kind)
    , m_name(name)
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

zqgroupdata::zqgroupdata(qint64 deviceId, const QString &name, int kind)
    : zqitemdata(kind, name)
    , m_deviceId(deviceId)
{
}

zqchanneldata::zqchanneldata(const QString &name, DeviceIteminfo *device)
    : zqitemdata(ChannelNode, name)
    , m_device(device)
{
}
