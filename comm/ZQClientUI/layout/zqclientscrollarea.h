#pragma once

#include "iwidgetbase.h"

#include <QScrollArea>

// A transparent, borderless scroll area with the kit's scroll bars that passes the scale to its content.
class zqclientscrollarea : public QScrollArea, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientscrollarea(QWidget *parent = nullptr);

    void setScale(double scale) override;
};
