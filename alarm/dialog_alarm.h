#pragma once

#include "zqclientbasewidget.h"

// The urgent-alarm dialog content.
class Dialog_Alarm : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Dialog_Alarm(QWidget *parent = nullptr);

public slots:
    // The status bar asks for the list of urgent alarms.
    void openAlarmlist();

signals:
    // An urgent alarm arrived: the status bar flashes.
    void urgentAlarmSig();
};
