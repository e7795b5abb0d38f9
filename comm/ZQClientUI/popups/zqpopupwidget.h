#pragma once

#include "zqclientbasewidget.h"

// The plain panel of pop-ups, in the theme's background colour.
class zqpopupwidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqpopupwidget(QWidget *parent = nullptr);
};
