#pragma once

#include "zqclientbaselineedit.h"

// A kit line edit that feature forms instantiate by this name.
class zqbaselineedit : public zqclientbaselineedit
{
    Q_OBJECT
public:
    explicit zqbaselineedit(QWidget *parent = nullptr);
};
