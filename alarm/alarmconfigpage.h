#pragma once

#include "zqclientbaseframe.h"

// The alarm configuration page ("Alarm_Config").
class AlarmConfigPage : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit AlarmConfigPage(QWidget *parent = nullptr);
};
