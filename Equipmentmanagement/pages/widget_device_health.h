#pragma once

#include "zqclientbasewidget.h"

// The device health tab of the device management page. GUI thread.
class Widget_Device_Health : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Widget_Device_Health(QWidget *parent = nullptr);
};
