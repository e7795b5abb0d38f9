#pragma once

#include "zqpopupwidget.h"

class zqclientsvgpushbtn;

// The door panel of a channel with a door lock: an unlock and a lock button. It only reports the choice;
// whoever shows it decides whether and how the door is switched.
class zqDoorControl : public zqpopupwidget
{
    Q_OBJECT
public:
    explicit zqDoorControl(QWidget *parent = nullptr);

    zqclientsvgpushbtn *unlockButton() const { return m_btnUnlock; }
    zqclientsvgpushbtn *lockButton() const { return m_btnLock; }

    static constexpr int kUnlockText = 3978;
    static constexpr int kLockText = 3979;
    static constexpr int kButtonSize = 28;

signals:
    // false from the unlock button, true from the lock button.
    void doorControlSig(bool lock);

private:
    zqclientsvgpushbtn *m_btnUnlock = nullptr;
    zqclientsvgpushbtn *m_btnLock = nullptr;
};
