#pragma once

#include "zqclientbaseframe.h"

// The log page ("Local_Log").
class zqlogpage : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqlogpage(QWidget *parent = nullptr);
};
