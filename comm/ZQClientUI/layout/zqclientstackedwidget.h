#pragma once

#include "iwidgetbase.h"

#include <QStackedWidget>

// Stacked pages that all take the window's scale, visible or not.
class zqclientstackedwidget : public QStackedWidget, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientstackedwidget(QWidget *parent = nullptr);
    void setBackgroundColor(const QColor &color);
    void setScale(double scale) override;
};
