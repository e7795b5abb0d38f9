#pragma once

#include "zqclientbasewidget.h"

// The attendance page ("Face_Attendance").
class zqattendancemanagement : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqattendancemanagement(QWidget *parent = nullptr);

    // Finishes the page's work before it closes.
    void stopWork();
    // Told by its window whether it is the current page.
    void setPageHidden(bool hidden);
    bool isPageHidden() const { return m_hidden; }

public slots:
    // Its window moved: floating parts follow.
    void windowBaseMoveRes();

private:
    bool m_hidden = false;
};
