#pragma once

#include "zqclientbaseframe.h"

#include <QPointer>

class QVBoxLayout;

// A frame that docks one content widget at its top.
class ZQDockWidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit ZQDockWidget(QWidget *parent = nullptr);

    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return m_content; }
    void setContentVisible(bool visible);
    bool isContentVisible() const;

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
};
