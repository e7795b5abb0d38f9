#pragma once

#include "zqclientbasecombobox.h"

// A kit combo box that passes the mouse wheel on, so that the page around it scrolls.
class zqxpcombobox : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqxpcombobox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_value = 0;
};
