#pragma once

#include "zqclientbasewidget.h"

// The local-recording page ("Local_Record").
class zqlocalrecordschedule : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqlocalrecordschedule(QWidget *parent = nullptr);
};
