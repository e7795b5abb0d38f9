#pragma once

#include "zqclientbasewidget.h"

// The AI search page ("AI_Search").
class zqfacesearch : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqfacesearch(QWidget *parent = nullptr);
};
