#pragma once

#include "zqclientbasewidget.h"

// The device-management page ("Device_Management").
class zqEquipmentmanagement : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqEquipmentmanagement(QWidget *parent = nullptr);

    enum AddPage { NoAddPage, DeviceTable, LanSearch };

    // Switches to the LAN search (searching at once when automatic is true) or to the device table.
    void showAddPage(bool automatic);
    // Which of the two showAddPage chose last.
    AddPage addPage() const { return m_addPage; }
    // True while an operation runs that the page must finish before it may close.
    bool operationInProgress() const { return false; }
    // True while no LAN search runs.
    bool searchIdle() const { return true; }

private:
    AddPage m_addPage = NoAddPage;
};
