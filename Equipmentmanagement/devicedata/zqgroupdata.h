#pragma once

#include "zqitemdata.h"

// A group node of the device tree (a device and its channels, kind 3, or another group kind), with what
// TGroup stores of it.
class zqgroupdata : public zqitemdata
{
public:
    explicit zqgroupdata(qint64 deviceId = 0, const QString &name = QString(), int kind = GroupNode)
        : zqitemdata(kind, name)
        , m_deviceId(deviceId)
    {
    }

    // The device the node stands for, for a node of kind 3.
    qint64 deviceId() const { return m_deviceId; }

    quint64 id = 0;
    quint64 parentId = 0;
    int groupType = 1;      // 1 plain, 2 custom, 3 device group, 10 custom root, 11 cloud root, 12 cloud, 13 shared
    quint32 cloudGroupId = 0;
    int loginModel = 0;     // login mode under which the group exists

private:
    qint64 m_deviceId;
};
