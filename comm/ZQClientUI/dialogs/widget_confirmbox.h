#pragma once

#include "widget_dialogbase.h"

class QTimer;
class zqclientbasecheckbox;
class zqclientbaselabel;
class zqclienticonpushbtn;

// Confirmation content: a message, Yes and Cancel (or a single OK), an optional check box and an optional
// automatic answer. Ends with 0 for yes and -1 for cancel.
class Widget_ConfirmBox : public Widget_DialogBase
{
    Q_OBJECT
public:
    // autoClose -1: ask; 0: notice that waits for OK; t > 0: notice that cancels itself after t x 100 ms.
    explicit Widget_ConfirmBox(const QString &message, QWidget *parent = nullptr, bool showCheckBox = false,
                               const QString &checkBoxText = QString(), float autoClose = -1);

    void setConfirmText(const QString &text);
    void setCancelText(const QString &text);
    void hideCancelButton();
    void setSingleButton();

    zqclientbasecheckbox *checkBox() const { return m_checkBox; }
    bool isChecked() const;
    QTimer *autoCloseTimer() const { return m_timer; }

    static constexpr int kYesText = 312;
    static constexpr int kOkText = 715;
    static constexpr int kCancelText = 148;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void yesRequest();
    void okRequest();
    void cancelRequest();
    void confirmRequest();

private:
    int m_acceptResult = 0;
    int m_cancelResult = -1;
    QTimer *m_timer = nullptr;
    zqclientbaselabel *m_msg = nullptr;
    zqclientbasecheckbox *m_checkBox = nullptr;
    zqclienticonpushbtn *m_yes = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
