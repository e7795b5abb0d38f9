#pragma once

#include "zqclientbasewidget.h"

// The PoE switch topology page ("Topology_Management").
class zqnettopology : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqnettopology(QWidget *parent = nullptr);
};
