#pragma once

#include "zqview.h"

#include <QList>
#include <QString>

// A node of the saved views tree: a folder or a view with its layout and the channel of each window.
class zqtreeitem
{
public:
    enum Kind { Folder = 0, View = 1 };
    // Window index to (channel id, stream type), as a tour's view keeps it.
    using WindowMap = zqview::WindowMap;

    explicit zqtreeitem(int kind = View, zqtreeitem *parent = nullptr);
    ~zqtreeitem();
    zqtreeitem(const zqtreeitem &) = delete;
    zqtreeitem &operator=(const zqtreeitem &) = delete;

    int kind() const { return m_kind; }
    // Unique in the process and never reused, so that a drag naming a deleted item names nothing.
    quint64 serial() const { return m_serial; }
    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int layoutIndex() const { return m_layoutIndex; }
    void setLayoutIndex(int index) { m_layoutIndex = index; }
    const WindowMap &windows() const { return m_windows; }
    WindowMap &windows() { return m_windows; }
    void setWindow(qint64 index, quint64 channelId, quint64 streamType) { m_windows.insert(index, qMakePair(channelId, streamType)); }
    void clearWindows() { m_windows.clear(); }

    zqtreeitem *parentItem() const { return m_parent; }
    const QList<zqtreeitem *> &children() const { return m_children; }
    // The item takes the child.
    void appendChild(zqtreeitem *child);
    // The child is released, not deleted.
    void takeChild(zqtreeitem *child);

private:
    int m_kind = View;
    quint64 m_serial = 0;
    qint64 m_id = 0;
    QString m_name;
    int m_layoutIndex = 0;
    WindowMap m_windows;
    zqtreeitem *m_parent = nullptr;
    QList<zqtreeitem *> m_children;
};
