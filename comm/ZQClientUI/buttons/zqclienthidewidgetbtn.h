#pragma once

#include "zqclientbaseframe.h"

class zqclienttoolbutton;

// A thin vertical bar with an arrow button that collapses or expands a side panel.
class zqclienthidewidgetbtn : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqclienthidewidgetbtn(QWidget *parent = nullptr);

    void setExpanded(bool expanded);
    zqclienttoolbutton *arrowButton() const { return m_arrow; }
    QString shownIcon() const { return m_shownIcon; }

    void updateStyleSheet(double scale) override;

signals:
    void clicked(bool checked = false);

private:
    void updateButtonStyleSheet(double scale);

    QString m_collapseIcon;
    QString m_expandIcon;
    QString m_shownIcon;
    zqclienttoolbutton *m_arrow = nullptr;
};
