#pragma once

#include <QString>

// A group node of the device tree, with what TGroup stores of it. The device tree builds on it.
class zqgroupdata
{
public:
    zqgroupdata() = default;
    virtual ~zqgroupdata() = default;

    virtual QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    quint64 id = 0;
    quint64 parentId = 0;
    int groupType = 1;      // 1 plain, 2 custom, 3 device group, 10 custom root, 11 cloud root, 12 cloud, 13 shared
    quint32 cloudGroupId = 0;
    int loginModel = 0;     // login mode under which the group exists

private:
    QString m_name;
};
