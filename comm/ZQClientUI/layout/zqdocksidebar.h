#pragma once

#include "zqclientbasewidget.h"

#include <QPointer>

class QHBoxLayout;
class QTimer;
class zqclienthidewidgetbtn;

// A side bar: a content and, at its right, a hide button that shows or hides it. A configured delay can
// hide the content once the mouse has left the bar.
class zqdocksidebar : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqdocksidebar(QWidget *parent = nullptr);

    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return m_content; }
    bool isContentVisible() const { return m_contentVisible; }
    zqclienthidewidgetbtn *hideButton() const { return m_hideButton; }
    QTimer *hideTimer() const { return m_timer; }

signals:
    void showWidget(bool show);

public slots:
    void contentVisiBle(bool show);
    void hideTimeout();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int hideDelay() const;

    QHBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    zqclienthidewidgetbtn *m_hideButton = nullptr;
    QTimer *m_timer = nullptr;
    bool m_contentVisible = true;
};
