#pragma once

#include "zqclientbasetreeview.h"

#include <QList>
#include <QPointer>

class QDrag;
class QMimeData;
class zqchanneldata;
class zqitemdata;
class zqtreemodel;
class zqtreemodelproxy;

// The tree through which most pages show the shared device tree behind a filter proxy of their own: drags
// of group and channel rows in the tree drag format, the row under the mouse written into the tree model's
// hover members, branch and editor helpers, and copying the checked channels into the current group.
class zqtreeview : public zqclientbasetreeview
{
    Q_OBJECT
public:
    // The check role whose channels addChildChannels copies.
    static constexpr int kCopyCheckRole = 359;

    explicit zqtreeview(QWidget *parent = nullptr);

    // Pages call it right after setModel(proxy).
    void setProxyModel(zqtreemodelproxy *proxy);
    zqtreemodelproxy *proxyModel() const { return m_proxy; }
    void setDeviceDragEnabled(bool on) { m_secondLevelDrag = on; }
    void setChannelDragEnabled(bool on) { m_deeperLevelDrag = on; }
    bool deviceDragEnabled() const { return m_secondLevelDrag; }
    bool channelDragEnabled() const { return m_deeperLevelDrag; }
    // The nodes the last addChildChannels made, children of the view until the tree takes them over.
    const QList<zqchanneldata *> &newChannels() const { return m_newChannels; }

    // Unchecks the channel in the role through the model; a model that does not keep the role still shows it.
    static void uncheckChannel(zqtreemodel *tree, zqchanneldata *channel, int role);
    // Whether one of the channels is the same device channel as the given one.
    static bool holdsDeviceChannel(const QList<zqchanneldata *> &channels, const zqchanneldata *channel);

    // The drag payload a left press at the viewport position would start, by the drag switches; null when
    // that row is not dragged.
    QMimeData *dragDataAt(const QPoint &pressPos) const;

signals:
    void StartWaitForDialg();

public slots:
    void expandGroup();
    void collapseGroup();
    void openEditRes(const QModelIndex &index);
    void closeEditRes(const QModelIndex &index);
    void addChildChannels(QObject *receiver);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Runs the drag modally; the result is not used.
    virtual void execDrag(QDrag *drag);

private:
    zqtreemodel *treeModel() const;
    QModelIndex toTree(const QModelIndex &viewIndex) const;
    void startDragFrom(const QPoint &pressPos);
    void trackHover(QMouseEvent *event);
    void setBranchExpanded(bool expanded);

    QPoint m_pressPos;
    bool m_topLevelDrag = false;
    bool m_secondLevelDrag = false;
    bool m_deeperLevelDrag = false;
    QPointer<zqtreemodelproxy> m_proxy;
    QList<zqchanneldata *> m_newChannels;
};
