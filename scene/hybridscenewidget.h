#pragma once

#include "zqclientbasewidget.h"

#include <QPointer>

// The AI-scene page ("AI_Scene").
class HybridSceneWidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit HybridSceneWidget(QWidget *parent = nullptr);

    // Told by its window whether it is the current page.
    void setPageHidden(bool hidden);
    bool isPageHidden() const { return m_hidden; }
    // The window that hosts the page's floating part.
    void setHostWindow(QWidget *window) { m_hostWindow = window; }
    QWidget *hostWindow() const { return m_hostWindow; }

private:
    bool m_hidden = false;
    QPointer<QWidget> m_hostWindow;
};
