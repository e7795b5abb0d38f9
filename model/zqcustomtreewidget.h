#pragma once

#include "zqclientbasewidget.h"

#include <functional>

class DeviceIteminfo;
class QAbstractItemView;
class zqchanneldata;
class zqclienticonlineedit;
class zqemaptreemodel;
class zqemaptreeproxy;
class zqgroupdata;
class zqtreemodel;
class zqtreemodelproxy;

// A search edit above a device, group and channel tree (or the map tree): typing filters the tree and
// expands it. The shared models come from the service locator through the setters below.
class zqcustomtreewidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    zqcustomtreewidget(int filterType, int treeKind, QWidget *parent = nullptr);

    QAbstractItemView *getTreeView() const { return m_view; }
    zqtreemodelproxy *treeProxy() const { return m_proxy; }
    zqemaptreeproxy *mapProxy() const { return m_mapProxy; }
    zqclienticonlineedit *searchEdit() const { return m_search; }
    void setSearchVisible(bool visible);
    DeviceIteminfo *getCurrentDevice() const;

    // Application-wide models and the device list look-up, set once at start-up.
    static void setTreeModel(zqtreemodel *model);
    static zqtreemodel *treeModel();
    static void setEmapTreeModel(zqemaptreemodel *model);
    static void setDeviceLookup(std::function<DeviceIteminfo *(qint64 deviceId)> lookup);

    static constexpr int kSearchText = 475;

signals:
    void clicked(const QModelIndex &index);
    void doubleClicked(const QModelIndex &index);
    void clickGroup(zqgroupdata *pGroup, int type);
    void clickChannel(zqchanneldata *pChannel, int type);

public slots:
    void RefreshView(const QModelIndex &index);
    void SearchFilter(bool bexpand = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view = nullptr;
    zqtreemodelproxy *m_proxy = nullptr;
    zqclienticonlineedit *m_search = nullptr;
    zqemaptreeproxy *m_mapProxy = nullptr;
};
