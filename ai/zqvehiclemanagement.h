#pragma once

#include "zqclientbasewidget.h"

// The parking page ("Car_ID").
class zqVehicleManagement : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqVehicleManagement(QWidget *parent = nullptr);

    // Told by its window whether it is the current page.
    void setPageHidden(bool hidden);
    bool isPageHidden() const { return m_hidden; }

private:
    bool m_hidden = false;
};
