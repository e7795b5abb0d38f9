#pragma once

#include "widget_dialogbase.h"

// Content of the record-path dialog shown before the local-recording page when no record path is set;
// its dialog ends with 1 only once a path was set.
class zqlocalsetrecpath : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit zqlocalsetrecpath(QWidget *parent = nullptr);
};
