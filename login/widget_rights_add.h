#pragma once

#include "widget_dialogbase.h"

#include <QList>
#include <QStringList>

class DeviceIteminfo;
class QModelIndex;
class QSortFilterProxyModel;
class TNRight;
class TNRightHeadView;
class ZQChannelRightTreeDelegate;
class zqchanneldata;
class zqchannelrightsdelegate;
class zqchannelrightsmodel;
class zqclientbaseframe;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclientbasetableview;
class zqclientbasetreeview;
class zqclienthidewidgetbtn;
class zqclienticonlineedit;
class zqclienticonpushbtn;
class zqclientmultiplecombobox;

// Creates or changes a rights group: its name, its group rights and its channel rights on every device.
// It writes the tables itself, the group with its channel rights all or nothing; a new group ends the dialog
// with 0 once saved, an existing one may be saved again and again.
class Widget_Rights_Add : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 1270;
    static constexpr int kBaseHeight = 636;

    // The record stays the caller's; it changes only when a save succeeded.
    explicit Widget_Rights_Add(TNRight *right, QWidget *parent = nullptr);
    ~Widget_Rights_Add() override;

    bool hasDeviceInRight() const { return m_hasDevice; }
    zqchannelrightsmodel *gridModel() const { return m_model; }
    QSortFilterProxyModel *treeProxy() const { return m_proxy; }

public slots:
    void saveConfig();
    void SearchFilter();
    void onBtnShowOrHide();
    void onClickTreeItem(const QList<zqchanneldata *> &channels);
    void onClickDevItem(const QList<DeviceIteminfo *> &devices);
    void onAddDevRight(const QModelIndex &index);

private slots:
    void onTreeClicked(const QModelIndex &index);

private:
    void buildLayout();
    void fillRights();
    void setColumnWidths();
    bool hideDevicesOutside();

    TNRight *m_right;
    bool m_isNew;
    bool m_hasDevice = true;
    QStringList m_groupNames;
    QList<qint64> m_addedIds;

    QSortFilterProxyModel *m_proxy = nullptr;
    zqchannelrightsmodel *m_model = nullptr;
    zqchannelrightsdelegate *m_gridDelegate = nullptr;
    TNRightHeadView *m_header = nullptr;
    ZQChannelRightTreeDelegate *m_treeDelegate = nullptr;

    zqclientbaseframe *m_pLeftFrame = nullptr;
    zqclienticonlineedit *m_pFilterEdit = nullptr;
    zqclientbasetreeview *m_pTreeView = nullptr;
    zqclienthidewidgetbtn *m_pBtnShow = nullptr;
    zqclientbaselabel *m_pLabName = nullptr;
    zqclientbaselineedit *m_pEditName = nullptr;
    zqclientbaselabel *m_pLabBaseRight = nullptr;
    zqclientmultiplecombobox *m_pBoxBaseRight = nullptr;
    zqclienticonpushbtn *m_pBtnChAllOn = nullptr;
    zqclienticonpushbtn *m_pBtnChAllOff = nullptr;
    zqclienticonpushbtn *m_pBtnChSave = nullptr;
    zqclienticonpushbtn *m_pBtnChRefresh = nullptr;
    zqclientbasetableview *m_pChTableView = nullptr;
};
