#pragma once

#include "zqclientbasewidget.h"

// The e-map view page ("Emap_View").
class zqemapmonitorpage : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqemapmonitorpage(QWidget *parent = nullptr);

    // Told whether it is the current page of its window.
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

private:
    bool m_active = false;
};
