#pragma once

#include <QList>
#include <QMap>
#include <QRegExp>
#include <QString>
#include <QVariant>

// A node of the device, group and channel tree. The kit reads its kind, its children and its own filter
// match; the device tree fills the nodes.
class zqitemdata
{
public:
    enum Kind { RootNode = 1, CustomGroupRoot = 2, GroupNode = 3, ChannelNode = 4, TopRoot = 9, CloudRoot = 11 };

    explicit zqitemdata(int kind, const QString &name = QString());
    virtual ~zqitemdata();
    zqitemdata &operator=(const zqitemdata &) = delete;

    int kind() const { return m_kind; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    zqitemdata *parentItem() const { return m_parent; }
    const QList<zqitemdata *> &children() const { return m_children; }
    // Takes ownership of the child.
    void appendChild(zqitemdata *child);
    int row() const;

    // Whether this node itself matches the search pattern under a filter type.
    virtual bool matchFilter(const QRegExp &pattern, int filterType) const;
    // Data of roles other than the display role (icons and the like).
    virtual QVariant roleData(int role) const;
    void setRoleData(int role, const QVariant &value) { m_roles.insert(role, value); }

protected:
    // A copy is a detached node: kind, name and role data, without parent or children.
    zqitemdata(const zqitemdata &other);

private:
    int m_kind;
    QString m_name;
    zqitemdata *m_parent = nullptr;
    QList<zqitemdata *> m_children;
    QMap<int, QVariant> m_roles;
};
