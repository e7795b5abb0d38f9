#pragma once

#include "zqclientbasewidget.h"

class CustomGroupWidget;
class DeviceIteminfo;
class Widget_Cloud_Group;
class Widget_Device_Health;
class Widget_Device_Online;
class widget_device_table;
class zqclienttabwidget;
class zqsharedevicewidget;
class zqunaccepmainwidget;

// The device-management page ("Device_Management"): the tabs of the device table, the LAN search, the cloud
// groups, the custom groups, the device health and the cloud shares, wired to each other. GUI thread.
class zqEquipmentmanagement : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kTableTitle = 558;
    static constexpr int kLanTitle = 559;
    static constexpr int kCloudGroupsTitle = 3358;
    static constexpr int kCustomGroupsTitle = 1721;
    static constexpr int kHealthTitle = 2830;
    static constexpr int kSharedTitle = 3256;
    static constexpr int kUnacceptedTitle = 3344;
    static constexpr int kOpenedPreviewText = 1172;
    static constexpr int kDovrelFlag = 5;
    static constexpr int kHealthFlag = 80;
    static constexpr int kMinTabWidth = 200;

    explicit zqEquipmentmanagement(QWidget *parent = nullptr);

    enum AddPage { NoAddPage, DeviceTable, LanSearch };

    // Switches to the LAN search (searching at once when automatic is true) or to the device table and its add
    // dialog.
    void showAddPage(bool automatic);
    // Which of the two showAddPage chose last.
    AddPage addPage() const { return m_addPage; }
    // True while an operation runs that the page must finish before it may close.
    bool operationInProgress() const { return false; }
    // True while no LAN search runs.
    bool searchIdle() const;

    zqclienttabwidget *tabWidget() const { return m_tabWidget; }
    widget_device_table *deviceTable() const { return m_table; }
    Widget_Device_Online *lanPage() const { return m_lanPage; }
    Widget_Cloud_Group *cloudGroupPage() const { return m_cloudGroups; }
    CustomGroupWidget *customGroupPage() const { return m_customGroups; }
    Widget_Device_Health *healthPage() const { return m_health; }
    zqsharedevicewidget *sharedPage() const { return m_shared; }
    zqunaccepmainwidget *unacceptedPage() const { return m_unaccepted; }

signals:
    // The live view is to open the channels of the device (of the first logged-in device when none).
    void openPreviewRequest(DeviceIteminfo *device);

public slots:
    void TabWidgetCurIndexChanged(int index);
    void AddOnlineDeviceRespone();
    void OpenMainview(DeviceIteminfo *device);
    void OpenMainview();

private:
    AddPage m_addPage = NoAddPage;
    zqclienttabwidget *m_tabWidget = nullptr;
    widget_device_table *m_table = nullptr;
    Widget_Device_Online *m_lanPage = nullptr;
    Widget_Cloud_Group *m_cloudGroups = nullptr;
    CustomGroupWidget *m_customGroups = nullptr;
    Widget_Device_Health *m_health = nullptr;
    zqsharedevicewidget *m_shared = nullptr;
    zqunaccepmainwidget *m_unaccepted = nullptr;
};
