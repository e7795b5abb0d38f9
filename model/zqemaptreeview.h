#pragma once

#include "zqclientbasetreeview.h"

#include <QPointer>

class QSortFilterProxyModel;

// The e-map tree; opens a map on a double click (mode 1) or a single click (any other mode).
class zqEmapTreeView : public zqclientbasetreeview
{
    Q_OBJECT
public:
    explicit zqEmapTreeView(QWidget *parent = nullptr);

    void setDragEnabled(bool enabled);
    bool isDragOn() const { return m_dragEnabled; }
    void setProxyModel(QSortFilterProxyModel *proxy, int mode);
    int mode() const { return m_mode; }

signals:
    void mapActivated(const QModelIndex &sourceIndex);

private:
    void activate(const QModelIndex &index);

    bool m_dragEnabled = true;
    int m_mode = 0;
    QPointer<QSortFilterProxyModel> m_proxy;
    QMetaObject::Connection m_activation;
};
