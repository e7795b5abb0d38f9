#pragma once

#include "zqclientbaseframe.h"

// The view-tour page ("Cruise_Setting").
class CruiseSetting : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit CruiseSetting(QWidget *parent = nullptr);
};
