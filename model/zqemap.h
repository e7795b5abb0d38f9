#pragma once

#include <QList>
#include <QRegExp>
#include <QString>

// One map of the e-map tree with its child maps.
class zqEmap
{
public:
    explicit zqEmap(const QString &name = QString());
    ~zqEmap();
    zqEmap(const zqEmap &) = delete;
    zqEmap &operator=(const zqEmap &) = delete;

    QString getName() const { return m_name; }
    // Takes ownership of the child map.
    void addChild(zqEmap *child);
    zqEmap *childAt(int index) const { return m_children.value(index); }
    int childCount() const { return m_children.size(); }
    zqEmap *parentMap() const { return m_parent; }
    int row() const;
    // Filter type 0: the name contains a match of the pattern; any other type matches nothing.
    bool matchFilter(const QRegExp &pattern, int filterType) const;

private:
    QString m_name;
    zqEmap *m_parent = nullptr;
    QList<zqEmap *> m_children;
};
