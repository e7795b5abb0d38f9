#pragma once

#include "zqclientbaseframe.h"

// The face-library page ("Face_Config").
class zqfaceconfig : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqfaceconfig(QWidget *parent = nullptr);
};
