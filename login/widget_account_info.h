#pragma once

#include "widget_dialogbase.h"

class QSvgRenderer;
class zqclientbaselabel;
class zqclientsvgpushbtn;

// Shows the e-mail of the signed-in cloud account, as the session knew it when the pop-up was made; dragged by
// any point of its surface. Ends with -1 from its close button.
class widget_account_info : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 450;
    static constexpr int kBaseHeight = 200;

    explicit widget_account_info(QWidget *parent = nullptr);
    // Opens the pop-up application-modal in a host without title bar, as the title bar of the main window does.
    static void showModal();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_background = nullptr;
    zqclientbaselabel *m_LoginWay = nullptr;
    zqclientsvgpushbtn *m_pBtnClose = nullptr;
    zqclientbaselabel *m_labAccount = nullptr;
};
