#pragma once

#include "widget_dialogbase.h"

#include <QPointer>

class DeviceIteminfo;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;

// Asks for a new device name; refuses an empty name, an apostrophe and a name another device of the list
// uses. Ends with 0 when the name passes; the caller reads getName and applies it.
class Widget_Device_Modify_Name : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 430;
    static constexpr int kBaseHeight = 150;
    static constexpr int kLabelText = 564;
    static constexpr int kModifyText = 2112;
    static constexpr int kEmptyText = 573;
    static constexpr int kApostropheText = 577;
    static constexpr int kUsedText = 578;
    static constexpr int kButtonMargin = 20;
    static constexpr int kMaxNameBytes = 32;

    // The device may be null; the application's device list checks the name against the other devices.
    explicit Widget_Device_Modify_Name(DeviceIteminfo *device, QWidget *parent = nullptr);

    QString getName() const;
    // The text id of the last refusal, 0 when none.
    int lastRefusal() const { return m_lastRefusal; }

private slots:
    void OnModifyBtnClicked();

private:
    QPointer<DeviceIteminfo> m_device;
    int m_lastRefusal = 0;
    zqclientbaselabel *m_Label = nullptr;
    zqclientbaselineedit *m_LineEditDevName = nullptr;
    zqclienticonpushbtn *m_BtnModify = nullptr;
};
