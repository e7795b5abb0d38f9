#pragma once

#include "zqclientbaseframe.h"

#include <QPointer>

class QVBoxLayout;

// A frame that docks one content widget (a bar) under a panel of its own; the panel folds away and the
// content stays.
class ZQDockWidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit ZQDockWidget(QWidget *parent = nullptr);

    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return m_content; }
    // The panel above the content; hidden until setContentVisible shows it.
    zqclientbaseframe *panel() const { return m_panel; }
    // Shows or hides the panel.
    void setContentVisible(bool visible);
    bool isContentVisible() const;

private:
    QVBoxLayout *m_layout = nullptr;
    zqclientbaseframe *m_panel = nullptr;
    QPointer<QWidget> m_content;
};
