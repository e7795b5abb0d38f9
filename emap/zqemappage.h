#pragma once

#include "zqclientbasewidget.h"

// The e-map editing page ("Emap_Config").
class zqemappage : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqemappage(QWidget *parent = nullptr);

    // Saves the edited map state and finishes the map editors; called before the page closes.
    void saveAndClose();
};
