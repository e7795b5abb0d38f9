#pragma once

#include "iwidgetbase.h"

#include <QPushButton>

// A checkable push button drawn as a tab; pages set such tabs side by side in an exclusive group, the
// outer two rounded at their outer corners.
class zqclientbasetab : public QPushButton, public IStyleSheetBase, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasetab(QWidget *parent = nullptr);

    // 0 names the tab "left", 1 "right"; any other value changes nothing.
    void setPosition(int position);

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont m_baseFont;
};
