#pragma once

#include "zqclientbaseframe.h"

// The repeat-visitors page ("Repeat_Visitors").
class zqrepeatvisitors : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqrepeatvisitors(QWidget *parent = nullptr);
};
