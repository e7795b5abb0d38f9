#pragma once

#include "zqclientbasewidget.h"

class QPropertyAnimation;
class zqclientsvgpushbtn;

// A dark translucent layer over a page into which a panel (a close header above a content) slides from
// the right edge. The caller sizes it to the page and passes the page's scale.
class zqpopupdialog : public zqclientbasewidget
{
    Q_OBJECT
public:
    zqpopupdialog(QWidget *content, QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }
    QWidget *filler() const { return m_filler; }
    zqclientsvgpushbtn *closeButton() const { return m_close; }
    QPropertyAnimation *slideAnimation() const { return m_slide; }

    static constexpr int kSlideMs = 300;

signals:
    void hideSig();

public slots:
    void showPopup();
    void hidePopup();

private:
    void setRowLayout(bool withPanel);

    QWidget *m_content = nullptr;
    zqclientsvgpushbtn *m_close = nullptr;
    zqclientbasewidget *m_header = nullptr;
    zqclientbasewidget *m_panel = nullptr;
    zqclientbasewidget *m_filler = nullptr;
    QPropertyAnimation *m_slide = nullptr;
};
