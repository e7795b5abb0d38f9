#pragma once

#include "zqclientbaselistwidget.h"

// A list of checkable device or channel rows.
class PreviewDevList : public zqclientbaselistwidget
{
    Q_OBJECT
public:
    explicit PreviewDevList(QWidget *parent = nullptr);
};
