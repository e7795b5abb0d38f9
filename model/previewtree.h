#pragma once

#include "zqclientbasetreeview.h"

#include <QPointer>

class QSortFilterProxyModel;
class zqchanneldata;
class zqgroupdata;

// The live-view device tree: reports clicks on group and channel rows.
class PreviewTree : public zqclientbasetreeview
{
    Q_OBJECT
public:
    PreviewTree(int variant, bool flag, QWidget *parent = nullptr);

    void setProxyModel(QSortFilterProxyModel *proxy);
    int variant() const { return m_variant; }
    bool flag() const { return m_flag; }

signals:
    void clickGroup(zqgroupdata *group, int type);
    void clickChannel(zqchanneldata *channel, int type);

private:
    void onClicked(const QModelIndex &index);

    int m_variant;
    bool m_flag;
    QPointer<QSortFilterProxyModel> m_proxy;
};
