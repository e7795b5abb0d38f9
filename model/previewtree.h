#pragma once

#include "zqclientbasetreeview.h"

#include <QPoint>
#include <QPointer>

class QDrag;
class QMimeData;
class QSortFilterProxyModel;
class zqchanneldata;
class zqgroupdata;

// The live-view device tree: reports clicks on group and channel rows and drags nodes out to the video wall
// beside it.
class PreviewTree : public zqclientbasetreeview
{
    Q_OBJECT
public:
    // Modes (variant): 0 live view, 1 target detection, 2 cross counting, 3 access-control monitoring.
    PreviewTree(int variant, bool flag, QWidget *parent = nullptr);

    void setProxyModel(QSortFilterProxyModel *proxy);
    int variant() const { return m_variant; }
    bool flag() const { return m_flag; }
    // The drag format the wall of this tree's mode reads.
    QString dragFormat() const;
    // What a drag from the row at the position carries: the node by id with this process's token, so that only
    // this process can resolve it; null where nothing may be dragged.
    QMimeData *dragDataAt(const QPoint &pos) const;

signals:
    void clickGroup(zqgroupdata *group, int type);
    void clickChannel(zqchanneldata *channel, int type);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Runs the drag; tests take it over.
    virtual void execDrag(QDrag *drag);

private:
    void onClicked(const QModelIndex &index);

    int m_variant;
    bool m_flag;
    QPointer<QSortFilterProxyModel> m_proxy;
    QPoint m_pressPos;
};
