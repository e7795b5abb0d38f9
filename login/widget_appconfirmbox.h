#pragma once

#include "widget_dialogbase.h"

class zqclientbaselabel;
class zqclienticonpushbtn;

// A message with two stacked buttons: the first ends with 1, the second with 0.
class Widget_AppConfirmBox : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 270;
    static constexpr int kBaseHeight = 230;

    explicit Widget_AppConfirmBox(const QString &message, QWidget *parent = nullptr);

    void setConfirmText(const QString &text);
    void setCancelText(const QString &text);

private slots:
    void confirmreqslot();
    void cancelreqslot();

private:
    zqclientbaselabel *m_message = nullptr;
    zqclienticonpushbtn *m_confirm = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
